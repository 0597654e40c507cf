#pragma once

#include <string>

// One line of a recorded bus exchange:
//   time,KIND(from,to)(session)message
// with the time as PutTime writes it (local time) and KIND "CALL" for a call;
// any other identifier marks a reply.
class LogLine
{
public:
    static constexpr const char *FORMAT = "%t,%i(%i,%i)(%n)";
    static constexpr const char *KIND_CALL = "CALL";

    // False (and the line unchanged) when the text does not have that form.
    bool parse(const std::string &text);

    long long time = 0;
    bool isCall = false;
    std::string from;
    std::string to;
    long long session = 0;
    std::string message;
};
