#pragma once

#include "common/UpsScreenAction.h"

#include <QString>

// What the log screens' actions share: one exchange for one dictionary entry
// that fails on any refused command, and the simplest action built on it
// (send an entry, then show a screen).
class LogRequestAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit LogRequestAction(QObject *parent = nullptr);

    // True when the agent answered, its answer is in `entry` and no command
    // of the entry came back negative. A lost link, a refused reply or a
    // negative result has been told to the user; a busy adapter tells nothing.
    bool sendData(DataClass *entry);
    // The same, but a lost link leaves the console on its screen (after
    // popup "22" and the disconnect): for ending a search on the way out.
    bool sendDataStaying(DataClass *entry);

    // A page request "count,start" of two decimal numbers, neither negative.
    static bool readPageRequest(const QString &value, int *count, int *start);

protected:
    // Sends the entry `entryId`, then shows `screenId`; false when the entry
    // is missing or the exchange failed.
    bool sendThenShow(AbstractAppEvent *event, const QString &entryId, const QString &screenId);
};
