#pragma once

#include "LogDB.h"

#include <QString>

#include <memory>
#include <string>

const std::string OS_LOGGER_FILE_NAME = "OSController.ini";
const std::string GROUP_OSLOG_PARAM = "OSLOG_PARAM";
const std::string OSLOG_PARAM_DBGLOG = "DBGLOG";
const std::string OSLOG_PARAM_DBGLOG_DEF = "0";
const std::string OSLOG_PARAM_VERSION = "VERSION";
const std::string OSLOG_VERSION = "1.0.0";

// The OS controller's debug log: daily files "OSController" + MMDD in the
// log directory, written only when [OSLOG_PARAM] DBGLOG of OSController.ini
// is "1". The file is only read, when the log is created.
class OSLogger
{
public:
    static OSLogger *instance();

    // Reads the switch at once; the process-wide log is instance().
    OSLogger();

    void outputLog(const QString &text);
    void setLogSetting();
    void setOutputLogOnOff(const std::string &value);

private:
    std::unique_ptr<LogDB> m_store;
};
