/*
 * Builds the log screens' requests on the exchange of the base class. An exchange must end as
 * answered before the commands' results are examined, so a lost link is not also reported as a
 * negative result. sendThenShow puts a screen change after such a request.
 */
#include "common/LogRequestAction.h"

#include <QStringList>

LogRequestAction::LogRequestAction(QObject *parent) : UpsScreenAction(parent) {}

bool LogRequestAction::sendData(DataClass *entry)
{
    // The entry carries the reply even when the check then refuses it.
    if (exchange(entry, Write::BeforeCheck) != Outcome::Answered)
        return false;
    return reportNegativeResult(entry);
}

bool LogRequestAction::sendDataStaying(DataClass *entry)
{
    // StayOnScreen is the one difference from sendData.
    if (exchange(entry, Write::BeforeCheck, LostLink::StayOnScreen) != Outcome::Answered)
        return false;
    return reportNegativeResult(entry);
}

// "50,100" gives count 50 and start 100, while "50", "1,2,3" and "-1,0" are refused. With two
// parts both outputs are written even if the answer is false, so callers must test it before using
// them.
bool LogRequestAction::readPageRequest(const QString &value, int *count, int *start)
{
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool countOk = false;
    bool startOk = false;
    *count = parts.at(0).toInt(&countOk, 10);
    *start = parts.at(1).toInt(&startOk, 10);
    return countOk && startOk && *count >= 0 && *start >= 0;
}

bool LogRequestAction::sendThenShow(AbstractAppEvent *event, const QString &entryId,
                                    const QString &screenId)
{
    if (!isRun(event))
        return false;
    // A missing entry or a failed exchange keeps the current screen.
    DataClass *request = entry(entryId);
    if (!request || !sendData(request))
        return false;
    return changeScreen(screenId);
}
