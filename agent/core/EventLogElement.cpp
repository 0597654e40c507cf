/*
 * Converts one event between its fields and its text forms. ToLogString quotes the text through
 * EscapeSequence, ToString puts the time and braces around that, and ParseElement fills the fields
 * from either a new request or a stored line.
 */
#include "EventLogElement.h"

#include "EscapeSequence.h"
#include "MessageGrammar.h"

#include <cstring>
#include <vector>

EventLogElement::EventLogElement(long long time, int eventId, std::string text)
    : time(time), eventId(eventId), text(std::move(text))
{
}

std::string EventLogElement::ToLogString() const
{
    return std::to_string(eventId) + "," + EscapeSequence::encode(text);
}

std::string EventLogElement::ToString() const
{
    char stamp[64];
    char *out = stamp;
    PutTime(time, &out);
    return "{" + std::string(stamp) + "," + ToLogString() + "}";
}

bool EventLogElement::ParseElement(char **cursor, const std::string &agentName)
{
    // A decoded string is never longer than its text, so the area fits it.
    std::vector<char> area(std::strlen(*cursor) + 2);
    parameter values[4];

    char *p = *cursor;
    char *a = area.data();
    if (Parse(&p, "(%n,%s)", values, &a) == 0) {
        const std::string received(values[1].value.text);
        // 9999 bytes pass and 10000 are refused, before a field or the cursor changes; the agent
        // name added below does not count.
        if (received.size() > MAX_TEXT_BYTES)
            return false;
        time = 0;
        eventId = int(values[0].value.number);
        text = "[" + agentName + " " + received + "]";
        *cursor = p;
        return true;
    }
    // The failed attempt may have moved both pointers, so the second form starts again from the
    // caller's cursor.
    p = *cursor;
    a = area.data();
    if (Parse(&p, "%t,%n,%s", values, &a) == 0) {
        time = values[0].value.number;
        eventId = int(values[1].value.number);
        text = values[2].value.text;
        *cursor = p;
        return true;
    }
    return false;
}
