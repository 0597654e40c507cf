/*
 * Passes debug text to a LogDB store whose appending is switched on or off by an ini value. The
 * constructor creates the store before it reads the switch, because the switch acts on the store.
 */
#include "OSLogger.h"

#include "CommonDirUtils.h"
#include "SettingFileAccess.h"

OSLogger *OSLogger::instance()
{
    static OSLogger logger;
    return &logger;
}

OSLogger::OSLogger()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    m_store = std::make_unique<LogDB>(dirs->concatPath(dirs->getLogDir(), "OSController"));
    setLogSetting();
}

void OSLogger::outputLog(const QString &text)
{
    if (m_store)
        m_store->Append(text.toUtf8().toStdString());
}

void OSLogger::setLogSetting()
{
    // Without the file the default "0" stands, and any value other than "1" turns the log off.
    std::string value = OSLOG_PARAM_DBGLOG_DEF;
    SettingFileAccess access;
    if (access.isFileExists(OS_LOGGER_FILE_NAME) == 0) {
        std::map<std::string, std::string> values = {
            {OSLOG_PARAM_DBGLOG, OSLOG_PARAM_DBGLOG_DEF},
            {OSLOG_PARAM_VERSION, OSLOG_VERSION},
        };
        if (access.readFileDataOrDefault(OS_LOGGER_FILE_NAME, GROUP_OSLOG_PARAM, &values))
            value = values[OSLOG_PARAM_DBGLOG];
    }
    setOutputLogOnOff(value);
}

void OSLogger::setOutputLogOnOff(const std::string &value)
{
    if (value == "1")
        m_store->EnableAppend();
    else
        m_store->DisableAppend();
}
