#include "common/LogRequestAction.h"

LogRequestAction::LogRequestAction(QObject *parent) : UpsScreenAction(parent) {}

bool LogRequestAction::sendData(DataClass *entry)
{
    // The entry carries the reply even when the check then refuses it.
    if (exchange(entry, Write::BeforeCheck) != Outcome::Answered)
        return false;
    return reportNegativeResult(entry);
}

bool LogRequestAction::sendThenShow(AbstractAppEvent *event, const QString &entryId,
                                    const QString &screenId)
{
    if (!isRun(event))
        return false;
    DataClass *request = entry(entryId);
    if (!request || !sendData(request))
        return false;
    return changeScreen(screenId);
}
