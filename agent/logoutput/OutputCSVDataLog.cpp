/*
 * Turns a parsed measurement record into one tab-separated line, scaling the values kept in tenths
 * and passing the others through; the identifier in v[1] is parsed but not printed.
 */
#include "OutputCSVDataLog.h"

#include "MessageGrammar.h"
#include "OutputCSVLogLine.h"
#include "OutputLogUtils.h"

#include <cstdio>

OutputCSVDataLog::OutputCSVDataLog(const std::string &filePath, const std::string &day)
    : OutputLog(filePath, day)
{
}

std::string OutputCSVDataLog::convToLogFormat(const std::string &line)
{
    std::vector<parameter> v;
    std::vector<char> area;
    // The empty result makes writeLog() report the record as skipped.
    if (!parseRecordLine(line, "%t,%s,%n,%n,%n,%n,%n,%n,%n,%n,%n", &v, &area))
        return std::string();
    char values[512];
    // A raw 2305 in v[2] prints as 230.5, while v[6], v[8] and v[10] are printed unscaled.
    std::snprintf(values, sizeof values, "%.1f\t%.1f\t%.1f\t%.1f\t%lld\t%.1f\t%lld\t%.1f\t%lld",
                  v[2].value.number / 10.0, v[3].value.number / 10.0, v[4].value.number / 10.0,
                  v[5].value.number / 10.0, v[6].value.number, v[7].value.number / 10.0,
                  v[8].value.number, v[9].value.number / 10.0, v[10].value.number);
    return recordTimeText(v[0].value.number) + '\t' + values;
}

std::string OutputCSVDataLog::titleLine()
{
    return OutputLogUtils::instance()->getCSVDataLogTitle();
}
