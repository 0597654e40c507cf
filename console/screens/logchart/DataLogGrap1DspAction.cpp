/*
 * Fills the command table with what the voltage chart draws for one UPS. The request is parsed
 * first, then the borders are fetched, and then a data-log search is begun, read in one go and
 * ended. Each request must succeed before the next is sent, because the handle and total that
 * begin returns feed the later ones. The results stay in the border items and the
 * ITEM_DATALOG_LIST list for the chart to read.
 */
#include "logchart/DataLogGrap1DspAction.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "common/ConsoleClock.h"
#include "logchart/BorrowedSearch.h"

#include <QStringList>

DataLogGrap1DspAction::DataLogGrap1DspAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogGrap1DspAction::parseRequest(const QString &value, QDateTime *start, QString *upsId)
{
    // Splits at the first comma only, so text after the start such as "A,B" becomes the UPS id
    // whole.
    const int comma = value.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    *start = QDateTime::fromString(value.left(comma), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    *upsId = value.mid(comma + 1);
    return start->isValid() && !upsId->isEmpty();
}

bool DataLogGrap1DspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    QDateTime start;
    QString upsId;
    if (!parseRequest(eventData(event), &start, &upsId))
        return false;
    return getEventLog(start, upsId);
}

bool DataLogGrap1DspAction::getEventLog(const QDateTime &start, const QString &upsId)
{
    DataClass *borderEntry = entry(QStringLiteral("DATA_ID_TOP_UPS_GRAPH_BORDER"));
    DataClass *beginEntry = entry(QStringLiteral("DATA_ID_BEGIN_SEARCH_DATALOG"));
    DataClass *getEntry = entry(QStringLiteral("DATA_ID_GET_SEARCH_DATALOG"));
    DataClass *endEntry = entry(QStringLiteral("DATA_ID_END_SEARCH_DATALOG"));
    CommandClass *border = command(borderEntry, QStringLiteral("GET_UPS_STATUS_GRAPH_BORDER"));
    CommandClass *begin = command(beginEntry, QStringLiteral("BEGIN_SEARCH_DATALOG"));
    CommandClass *get = command(getEntry, QStringLiteral("GET_SEARCH_DATALOG"));
    CommandClass *end = command(endEntry, QStringLiteral("END_SEARCH_DATALOG"));
    if (!border || !begin || !get || !end)
        return false;

    // The borders and the records of the chart's own UPS, not the top
    // page's or the one the data-log screen last searched.
    border->sendFlags = CommandClass::SEND_ARGUMENTS;
    border->argument1 = upsId;
    border->destination = QStringLiteral("UPSController");
    if (!sendData(borderEntry))
        return false;

    // Declared before the arguments change, so each return below restores them. The border command
    // is not borrowed; its new values remain for the chart.
    BorrowedSearch borrowed;
    borrowed.borrow(begin);
    borrowed.borrow(get);
    borrowed.borrow(end);
    begin->argument1 = start;
    begin->argument2 = ConsoleClock::now();
    begin->argument3 = upsId;
    get->listMap.insert(QStringLiteral("ITEM_DATALOG_LIST"), {});
    if (!sendData(beginEntry))
        return false;
    const QVariant handle = begin->itemMap.value(QStringLiteral("ITEM_DATALOG_SEARCH_HANDLE"));
    get->argument1 = handle.toInt();
    get->argument2 = 0;
    // With offset 0, the total as count reads the whole search in one request.
    get->argument3 = begin->itemMap.value(QStringLiteral("ITEM_DATALOG_TOTAL_NUMBER")).toInt();
    if (!sendData(getEntry))
        return false;
    end->itemMap.insert(QStringLiteral("ITEM_DATALOG_SEARCH_HANDLE_END"), handle.toInt());
    return sendData(endEntry);
}
