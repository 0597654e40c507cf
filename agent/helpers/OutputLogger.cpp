/*
 * Passes debug text on to a LogDB store when a switch in an ini file is on. The constructor has to
 * create the store before it calls readLogSetting, which uses the store without a null check to
 * turn appending on or off.
 */
#include "OutputLogger.h"

#include "CommonDirUtils.h"
#include "OutputLogNames.h"
#include "SettingFileAccess.h"

#include <map>

OutputLogger *OutputLogger::instance()
{
    static OutputLogger logger;
    return &logger;
}

OutputLogger::OutputLogger()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    m_store = std::make_unique<LogDB>(dirs->concatPath(dirs->getLogDir(), "OutputLog"));
    readLogSetting();
}

void OutputLogger::readLogSetting()
{
    // Starting from false keeps the log off when the file is absent or cannot be read.
    m_enabled = false;
    SettingFileAccess access;
    if (access.isFileExists(OUTPUT_LOGGER_FILE_NAME) == 0) {
        std::map<std::string, std::string> values = {
            {OUTLOG_PARAM_DBGLOG, OUTLOG_PARAM_DBGLOG_DEF},
            {OUTLOG_PARAM_VERSION, OUTLOG_VERSION},
        };
        if (access.readFileDataOrDefault(OUTPUT_LOGGER_FILE_NAME, GROUP_OUTLOG_PARAM, &values))
            m_enabled = values[OUTLOG_PARAM_DBGLOG] == DBGLOG_ON;
    }
    if (m_enabled)
        m_store->EnableAppend();
    else
        m_store->DisableAppend();
}

void OutputLogger::outputLog(const std::string &text)
{
    if (m_store && m_enabled)
        m_store->Append(text);
}
