#pragma once

#include <cstdint>
#include <string>

namespace kups {

// One line of an emulator recording: "time: command=reply".
class TimedKeyPair
{
public:
    TimedKeyPair() = default;
    explicit TimedKeyPair(const std::string *line);

    // Milliseconds of a recorded time: a date-time or a whole number; 0 when unreadable.
    static int64_t parseTime(const std::string &text);

    int64_t time = 0;
    std::string key;
    std::string value;
};

} // namespace kups
