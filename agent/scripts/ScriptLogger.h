#pragma once

#include "LogDB.h"

#include <QMutex>
#include <QString>

#include <memory>
#include <string>

// The script subsystem's debug log: daily files "ScriptExecutionController"
// + MMDD in the log directory. Off unless ScriptExecutionController.ini in
// the settings directory has [SCRIPTLOG_PARAM] DBGLOG=1; the file is only
// read, never created, and only when the log is first made.
class ScriptLogger
{
public:
    static constexpr const char *SCRIPT_LOGGER_FILE_NAME = "ScriptExecutionController.ini";
    static constexpr const char *GROUP_SCRIPTLOG_PARAM = "SCRIPTLOG_PARAM";
    static constexpr const char *SCRIPTLOG_PARAM_DBGLOG = "DBGLOG";
    static constexpr const char *SCRIPTLOG_PARAM_VERSION = "VERSION";
    static constexpr const char *SCRIPTLOG_VERSION = "1.0.0";
    static constexpr const char *DBGLOG_ON = "1";
    static constexpr const char *DBGLOG_OFF = "0";
    static constexpr const char *SCRIPTLOG_PARAM_DBGLOG_DEF = DBGLOG_OFF;

    static ScriptLogger *instance();

    // Reads the switch at once; the process-wide log is instance().
    ScriptLogger();

    // Callable from any thread.
    void outputLog(const QString &text);
    void setOutputLogOnOff(const std::string &value);

private:
    QMutex m_mutex;
    std::unique_ptr<LogDB> m_logDB;
};
