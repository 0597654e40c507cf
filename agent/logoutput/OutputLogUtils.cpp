/*
 * Builds the title lines of the two logs by translating one key per column and joining the results
 * with tabs.
 */
#include "OutputLogUtils.h"

#include <QStringList>

OutputLogUtils *OutputLogUtils::instance()
{
    // Created on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static OutputLogUtils *utils = new OutputLogUtils;
    return utils;
}

std::string OutputLogUtils::getCSVDataLogTitle() const
{
    // The list order is the column order of the title line, which carries no line end.
    const QStringList titles{
        tr("CSV_TITLE_DATA_LOG_DATE_TIME"),        tr("CSV_TITLE_DATA_LOG_INPUT_VOLTAGE"),
        tr("CSV_TITLE_DATA_LOG_OUTPUT_VOLTAGE"),   tr("CSV_TITLE_DATA_LOG_INPUT_FREQUENCY"),
        tr("CSV_TITLE_DATA_LOG_OUTPUT_FREQUENCY"), tr("CSV_TITLE_DATA_LOG_LOAD_CAPACITY"),
        tr("CSV_TITLE_DATA_LOG_INTERNAL_TEMP"),    tr("CSV_TITLE_DATA_LOG_BACKUP_TIME"),
        tr("CSV_TITLE_DATA_LOG_BATTERY_VOLTAGE"),  tr("CSV_TITLE_DATA_LOG_BATTERY_CAPACITY"),
    };
    return titles.join(QLatin1Char('\t')).toUtf8().toStdString();
}

std::string OutputLogUtils::getCSVEventLogTitle() const
{
    const QStringList titles{tr("CSV_TITLE_EVENT_LOG_DATE_TIME"),
                             tr("CSV_TITLE_EVENT_LOG_CONTENT")};
    return titles.join(QLatin1Char('\t')).toUtf8().toStdString();
}
