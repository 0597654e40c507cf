/*
 * Keeps one process-wide debug log that stays silent unless a settings switch is on: construction
 * opens the store, then reads the switch and turns appending on or off there, so callers of
 * outputLog need no test of their own.
 */
#include "ShutdownLogger.h"

#include "CommonDirUtils.h"
#include "SettingFileAccess.h"
#include "ShutdownSettings.h"

ShutdownLogger *ShutdownLogger::instance()
{
    static ShutdownLogger logger;
    return &logger;
}

ShutdownLogger::ShutdownLogger()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    // The store must exist before setLogSetting runs, since the switch is applied through m_store
    // without a null test.
    m_store = std::make_unique<LogDB>(dirs->concatPath(dirs->getLogDir(), "ShtdnController"));
    setLogSetting();
}

void ShutdownLogger::outputLog(const QString &text)
{
    if (m_store)
        m_store->Append(text.toUtf8().toStdString());
}

void ShutdownLogger::setLogSetting()
{
    std::string value = SHUTLOG_PARAM_LOG_DEF;
    SettingFileAccess access;
    if (access.isFileExists(SHUTDOWN_OS_PARAM_FILE_NAME) == 0) {
        std::map<std::string, std::string> values = {
            {KEY_SHUTDOWN_LOG_PARAM_DBGLOG, SHUTLOG_PARAM_LOG_DEF}};
        // Only a successful read replaces the default already held in value.
        if (access.readFileDataOrDefault(SHUTDOWN_OS_PARAM_FILE_NAME, GROUP_SHUTDOWN_LOG_PARAM,
                                         &values))
            value = values[KEY_SHUTDOWN_LOG_PARAM_DBGLOG];
    }
    setOutputLogOnOff(value);
}

void ShutdownLogger::setOutputLogOnOff(const std::string &value)
{
    if (value == DBGLOG_ON)
        m_store->EnableAppend();
    else
        m_store->DisableAppend();
}
