#pragma once

#include "LogDB.h"

#include <QString>

#include <memory>
#include <string>

// The shutdown debug log: daily files "ShtdnController" + MMDD in the log
// directory, written only when [SHUTDOWN_LOG_PARAM] DBGLOG of
// ShutdownOSParam.ini is "1". The switch is read when the log is created.
class ShutdownLogger
{
public:
    static ShutdownLogger *instance();

    // Reads the switch at once; the process-wide log is instance().
    ShutdownLogger();

    void outputLog(const QString &text);
    void setLogSetting();
    void setOutputLogOnOff(const std::string &value);

private:
    std::unique_ptr<LogDB> m_store;
};
