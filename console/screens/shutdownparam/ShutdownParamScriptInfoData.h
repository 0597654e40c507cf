#pragma once

#include <QString>

// One shutdown script of the agent as the script list shows it.
class ShutdownParamScriptInfoData
{
public:
    QString scriptName() const { return m_scriptName; }
    void setScriptName(const QString &name) { m_scriptName = name; }

private:
    QString m_scriptName;
};
