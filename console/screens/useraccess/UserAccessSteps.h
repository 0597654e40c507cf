#pragma once

#include "Latin1Literal.h"

#include <QLatin1String>
#include <QString>

class AbstractActionObject;
class AbstractAppEvent;
class CommandClass;

// Steps the user access rights actions share.

inline constexpr QLatin1String USER_ACCESS_SCREEN =
    latin1Literal("SCREEN_ID_USER_ACCESS_RIGHTS_SETTING");

// True for an event with the id "EVT_ID_RUN".
bool isRun(const AbstractAppEvent *event);

// A row from the event's data text; a text that is no number gives 0.
int eventRow(const AbstractAppEvent *event);

// The command `commandName` of the table's entry `entryId`; null when missing.
CommandClass *userAccessCommand(AbstractActionObject &action, const char *entryId,
                                const char *commandName);

// Sends the entry to the agent and takes its reply back. False when the
// exchange failed (already reported) or the agent refused: then
// `refusalPopup` is shown. An empty `refusalPopup` leaves the result unread.
bool userAccessExchange(AbstractActionObject &action, const char *entryId, const char *commandName,
                        const QString &refusalPopup);

// After a change on the agent: the list again, then the screen's reflect.
bool showChangedList(AbstractActionObject &action);
