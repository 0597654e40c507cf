#include "eventlog/EventLogPageAction.h"

#include "CommandClass.h"

#include <QStringList>

EventLogPageAction::EventLogPageAction(QObject *parent) : LogRequestAction(parent) {}

bool EventLogPageAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    const CommandClass *begin = command(entry(QStringLiteral("DATA_ID_BEGIN_SEARCH_EVENTLOG")),
                                        QStringLiteral("BEGIN_SEARCH_EVENTLOG"));
    DataClass *getEntry = entry(QStringLiteral("DATA_ID_GET_SEARCH_EVENTLOG"));
    CommandClass *get = command(getEntry, QStringLiteral("GET_SEARCH_EVENTLOG"));
    if (!begin || !get)
        return false;
    // A malformed request is refused rather than read past its end or
    // passed on with a negative position.
    const QStringList parts = eventData(event).split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool countOk = false;
    bool startOk = false;
    const int count = parts.at(0).toInt(&countOk, 10);
    const int start = parts.at(1).toInt(&startOk, 10);
    if (!countOk || !startOk || count < 0 || start < 0)
        return false;

    get->argument1 = begin->itemMap.value(QStringLiteral("ITEM_EVENTLOG_SEARCH_HANDLE")).toInt();
    get->argument2 = start;
    get->argument3 = count;
    // A refused page leaves no rows of the previous one behind.
    get->listMap.insert(QStringLiteral("ITEM_EVENTLOG_LIST"), {});
    if (!sendData(getEntry))
        return false;
    return changeScreen(QStringLiteral("SCREEN_ID_EVENT_LOG"));
}
