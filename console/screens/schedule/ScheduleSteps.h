#pragma once

#include "Latin1Literal.h"
#include <QDateTime>

#include <QLatin1String>
#include <QString>

class AbstractActionObject;
class AbstractAppEvent;
class CommandClass;
class DataClassController;

// Steps the schedule screens' actions share.

// The agent component that serves every schedule command.
inline constexpr QLatin1String SCHEDULER_COMPONENT = latin1Literal("SchedulerComponent");

// The data text (second text) of the event's EventData; empty without one.
QString eventDataText(const AbstractAppEvent *event);

// A schedule number from a data text: decimal only.
bool readScheduleNumber(const QString &text, int *number);

// The agent's result of a command as an int; a result that cannot be read
// counts as -1, a refusal.
int agentResultOf(const CommandClass *command);

// The stop date-time the editor's five numbers give: the entered date for a
// once or monthly schedule, today's date for a daily or weekly one. Invalid
// when the date or time does not exist.
QDateTime enteredStopDateTime(DataClassController *table);

// Writes year, month, day, hour and minute of `at` into the editor's preset
// items; all five 0 when `at` is invalid.
void presetScheduleEditor(DataClassController *table, const QDateTime &at);

// Runs `target` with "EVT_ID_RUN" and an EventData naming `screen` and `data`.
bool runScheduleAction(AbstractActionObject &action, QLatin1String target, const QString &screen,
                       const QString &data);

// Error popup for a refused registration: the agent's count and exception
// limits have their own messages, anything else the general one.
QString registrationRefusalPopup(int result);
