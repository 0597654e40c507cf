/*
 * Assembles the command from the id, the escaped detail and an optional time, which is left out
 * when atMs is zero or negative.
 */
#include "EventLogCommand.h"

#include "EscapeSequence.h"
#include "LogDB.h"

std::string eventLogCommand(int eventId, const std::string &detail, long long atMs)
{
    std::string command =
        "EVENTLOG(" + std::to_string(eventId) + "," + EscapeSequence::encode(detail);
    if (atMs > 0)
        command += "," + LogDB::DatetimeString(atMs);
    return command + ")";
}
