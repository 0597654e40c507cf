#pragma once

#include <string>

// The bus command that writes an event: "EVENTLOG(id,detail)", stamped now
// by the event log, or with the time atMs (milliseconds since 1970) the event
// happened at after the detail, as log lines write it, for one written later
// than that (a change reported once it is on the disk). The detail is
// escaped, so no text can end its quotes early.
std::string eventLogCommand(int eventId, const std::string &detail, long long atMs = 0);
