#include "datalog/DataLogPageAction.h"

#include "CommandClass.h"

DataLogPageAction::DataLogPageAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogPageAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    const CommandClass *begin = command(entry(QStringLiteral("DATA_ID_BEGIN_SEARCH_DATALOG")),
                                        QStringLiteral("BEGIN_SEARCH_DATALOG"));
    DataClass *getEntry = entry(QStringLiteral("DATA_ID_GET_SEARCH_DATALOG"));
    CommandClass *get = command(getEntry, QStringLiteral("GET_SEARCH_DATALOG"));
    int count = 0;
    int start = 0;
    // A malformed request is refused rather than read past its end or
    // passed on with a negative position.
    if (!begin || !get || !readPageRequest(eventData(event), &count, &start))
        return false;

    get->argument1 = begin->itemMap.value(QStringLiteral("ITEM_DATALOG_SEARCH_HANDLE")).toInt();
    get->argument2 = start;
    get->argument3 = count;
    // A refused page leaves no rows of the previous one behind.
    get->listMap.insert(QStringLiteral("ITEM_DATALOG_LIST"), {});
    if (!sendData(getEntry))
        return false;
    return changeScreen(QStringLiteral("SCREEN_ID_DATA_LOG"));
}
