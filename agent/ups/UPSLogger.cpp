/*
 * Passes information and detail messages to the day-file store, each kind behind its own switch,
 * and information messages also to Qt's log. The QString and char pointer overloads end in the
 * std::string ones, where the switch is tested. Construction opens the store, reads the switches
 * and term, then truncates; destruction truncates once more.
 */
#include "UPSLogger.h"

#include "CommonDirUtils.h"
#include "LeadingInt.h"
#include "SettingFileAccess.h"
#include "UPSParameterSettings.h"

#include <QDateTime>
#include <QtDebug>

#include <map>

UPSLogger *UPSLogger::instance()
{
    static UPSLogger logger;
    return &logger;
}

UPSLogger::UPSLogger()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    m_store = std::make_unique<LogDB>(dirs->concatPath(dirs->getLogDir(), "UPSController"));
    readSettings();
    // Needs the term just read: run earlier, it would cut at the default 7 days even where the
    // file asks for more.
    Truncate();
}

UPSLogger::~UPSLogger()
{
    Truncate();
}

void UPSLogger::readSettings()
{
    SettingFileAccess access;
    if (access.isFileExists(UPS_PARAM_FILE_NAME) != 0)
        return;
    std::map<std::string, std::string> values = {
        {UPS_PARAM_OUTPUT_INFO_LOG, "1"},
        {UPS_PARAM_OUTPUT_DEV_LOG, "0"},
        {UPS_PARAM_OUTPUT_LOGTERM, std::to_string(DEFAULT_TERM_DAYS)},
    };
    if (!access.readFileDataOrDefault(UPS_PARAM_FILE_NAME, GROUP_UPS_PARAM, &values))
        return;
    m_infoLog = leadingInt(values[UPS_PARAM_OUTPUT_INFO_LOG]) == 1;
    m_devLog = leadingInt(values[UPS_PARAM_OUTPUT_DEV_LOG]) == 1;
    const int term = leadingInt(values[UPS_PARAM_OUTPUT_LOGTERM]);
    // A term of 300 becomes 243, and -5 becomes 0.
    m_term = qBound(0, term, MAX_TERM_DAYS);
    if (m_term != term)
        qWarning("UPSLogger: %s %d out of range, %d days used", UPS_PARAM_OUTPUT_LOGTERM.c_str(),
                 term, m_term);
}

void UPSLogger::outputLogInfo(const QString &text)
{
    outputLogInfo(text.toUtf8().toStdString());
}

void UPSLogger::outputLogInfo(const std::string &text)
{
    if (m_infoLog)
        m_store->Append(text);
    // The fixed format keeps a percent sign in the text from being read as a conversion.
    qInfo("%s", text.c_str());
}

void UPSLogger::outputLogInfo(const char *text)
{
    // A std::string must not be built from a null pointer, so null logs an empty message.
    outputLogInfo(std::string(text ? text : ""));
}

void UPSLogger::outputLogUtil(const QString &text)
{
    outputLogUtil(text.toUtf8().toStdString());
}

void UPSLogger::outputLogUtil(const std::string &text)
{
    if (m_devLog)
        m_store->Append(text);
}

void UPSLogger::outputLogUtil(const char *text)
{
    outputLogUtil(std::string(text ? text : ""));
}

int UPSLogger::Truncate()
{
    // The limit is found by calendar date, so a summer-time change cannot
    // move it by a day; the store removes the days before the limit's day.
    const QDate limitDay = QDate::currentDate().addDays(-(m_term + 1));
    // Noon stays clear of clock changes, which in some zones skip midnight. With a term of 7, on
    // the 20th the limit day is the 12th, so the 11th and older are due for removal.
    const long long limit = QDateTime(limitDay, QTime(12, 0)).toMSecsSinceEpoch();
    return m_store->Truncate(limit, TRUNCATE_DAYS);
}
