/*
 * Passes script log lines to a LogDB whose appending is switched by a setting read in the
 * constructor. The first instance() call builds the shared logger and so reads that setting; later
 * calls reuse it.
 */
#include "ScriptLogger.h"

#include "CommonDirUtils.h"
#include "SettingFileAccess.h"
#include "SharedConstants.h"

#include <QMutexLocker>

#include <map>

ScriptLogger *ScriptLogger::instance()
{
    static ScriptLogger logger;
    return &logger;
}

ScriptLogger::ScriptLogger()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    m_logDB = std::make_unique<LogDB>(
        dirs->concatPath(dirs->getLogDir(), ADDR_KEY_SCRIPT_EXECUTION_CTRL));
    // This default stands when the file is not found or its read fails.
    std::string value = SCRIPTLOG_PARAM_DBGLOG_DEF;
    SettingFileAccess access;
    if (access.isFileExists(SCRIPT_LOGGER_FILE_NAME) == 0) {
        std::map<std::string, std::string> values = {
            {SCRIPTLOG_PARAM_DBGLOG, SCRIPTLOG_PARAM_DBGLOG_DEF},
            {SCRIPTLOG_PARAM_VERSION, SCRIPTLOG_VERSION}};
        if (access.readFileDataOrDefault(SCRIPT_LOGGER_FILE_NAME, GROUP_SCRIPTLOG_PARAM, &values))
            value = values[SCRIPTLOG_PARAM_DBGLOG];
    }
    setOutputLogOnOff(value);
}

void ScriptLogger::outputLog(const QString &text)
{
    QMutexLocker locker(&m_mutex);
    m_logDB->Append(text.toUtf8().toStdString());
}

void ScriptLogger::setOutputLogOnOff(const std::string &value)
{
    // Only the exact text "1" switches appending on; "true" or an empty value switches it off.
    if (value == DBGLOG_ON)
        m_logDB->EnableAppend();
    else
        m_logDB->DisableAppend();
}
