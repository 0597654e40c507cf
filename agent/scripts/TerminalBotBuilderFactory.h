#pragma once

#include <QObject>
#include <QSharedPointer>

class ScriptSetting;
class TerminalBotBuilder;

// Turns a script setting into a configured builder.
class TerminalBotBuilderFactory : public QObject
{
    Q_OBJECT

public:
    TerminalBotBuilderFactory();

    // Empty when the setting has nothing to run: no protocol, an unknown
    // one, or a dialogue file that is not a usable file of the scripts
    // folder.
    QSharedPointer<TerminalBotBuilder> createBuilder(const ScriptSetting &setting);
};
