#pragma once

#include <string>

// One event of the event log: when, which event, and its free text.
class EventLogElement
{
public:
    // Longest text a record takes from an "EVENTLOG" request, in bytes.
    static constexpr size_t MAX_TEXT_BYTES = 9999;

    EventLogElement() = default;
    EventLogElement(long long time, int eventId, std::string text);

    long long getTime() const { return time; }
    int getEventId() const { return eventId; }
    const std::string &getText() const { return text; }

    // The id, a comma and the text as a quoted string.
    std::string ToLogString() const;
    // "{" + local time + "," + log string + "}".
    std::string ToString() const;

    // Reads "(%n,%s)" (a new event: time 0, text wrapped as
    // "[" + agentName + " " + text + "]") or a stored line "%t,%n,%s".
    // Moves the cursor past what was read; false leaves record and cursor.
    bool ParseElement(char **cursor, const std::string &agentName);

private:
    long long time = 0;
    int eventId = 0;
    std::string text;
};
