/*
 * Turns an event record into a line of time and message text, looking the pattern up by the
 * event's number and putting the detail in its placeholder.
 */
#include "OutputCSVEventLog.h"

#include "EventMessages.h"
#include "MessageGrammar.h"
#include "OutputCSVLogLine.h"
#include "OutputLogUtils.h"

#include <QString>

OutputCSVEventLog::OutputCSVEventLog(const std::string &filePath, const std::string &day)
    : OutputLog(filePath, day)
{
}

std::string OutputCSVEventLog::convToLogFormat(const std::string &line)
{
    std::vector<parameter> v;
    std::vector<char> area;
    if (!parseRecordLine(line, "%t,%n,%s", &v, &area))
        return std::string();
    // An id without a pattern still gives a line, the time and a tab with no text, so the event is
    // written and not skipped.
    const QString pattern = getMessagePattern(int(v[1].value.number));
    QString text = pattern.isEmpty() ? QString() : pattern.arg(QString::fromUtf8(v[2].value.text));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return recordTimeText(v[0].value.number) + '\t' + text.toUtf8().toStdString();
}

std::string OutputCSVEventLog::titleLine()
{
    return OutputLogUtils::instance()->getCSVEventLogTitle();
}
