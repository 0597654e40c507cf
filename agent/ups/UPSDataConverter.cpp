/*
 * Converts delay settings between seconds and the UPS's own text, steered by the attribute
 * reported for each setting. Each delay method first checks for the minute type and returns an
 * empty string for another one. Seconds are then tried in the finest form that is both allowed and
 * short enough. The last three methods swap the invalid marker for a number that suits the caller.
 */
#include "UPSDataConverter.h"

#include "LeadingInt.h"
#include "UpsData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
bool isMinuteType(const UPS_ATTRIBUTE &attribute)
{
    return attribute.type == UPS_ATTRIBUTE::UPS_VALUE_MINUTES;
}

// The attribute's text, never read past its array.
std::string valueText(const UPS_ATTRIBUTE &attribute)
{
    return std::string(attribute.value, strnlen(attribute.value, sizeof attribute.value));
}
} // namespace

UPSDataConverter *UPSDataConverter::instance()
{
    static UPSDataConverter converter;
    return &converter;
}

// With size 2 and both flags set, 5 gives ":5", 30 gives ".5" and 90 gives "01"; the divisions
// drop any remainder.
std::string UPSDataConverter::convSecToUPSTypeMin(const UPS_ATTRIBUTE &attribute, int seconds) const
{
    if (seconds < 0 || !isMinuteType(attribute))
        return std::string();
    if (seconds == 0)
        return "00";
    const size_t length = attribute.size;
    const std::string secondsText = std::to_string(seconds);
    // Strictly less, because the prefix character takes one place of the value.
    if ((attribute.flag & FLAG_SECONDS) && secondsText.size() < length)
        return ":" + secondsText;
    const std::string tenthsText = std::to_string(seconds / 6);
    if ((attribute.flag & FLAG_TENTH_MINUTES) && tenthsText.size() < length)
        return "." + tenthsText;
    const int minutes = seconds / 60;
    if (std::to_string(minutes).size() <= length) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d", minutes);
        return text;
    }
    return std::string();
}

std::string UPSDataConverter::convUPSTypeMinToSec(const UPS_ATTRIBUTE &attribute,
                                                  const std::string &text) const
{
    if (!isMinuteType(attribute))
        return std::string();
    if (!text.empty() && text[0] == ':')
        return text.substr(1);
    // Widened before multiplying, so the product cannot overflow an int; ".5" gives 30.
    if (!text.empty() && text[0] == '.')
        return std::to_string(static_cast<long long>(leadingInt(text.substr(1))) * 6);
    const long long minutes = leadingInt(text);
    if (minutes < 0)
        return std::string();
    return std::to_string(minutes * 60);
}

std::string UPSDataConverter::convUPSTypeMinToSecList(const UPS_ATTRIBUTE &attribute) const
{
    if (!isMinuteType(attribute))
        return std::string();
    const std::string range = valueText(attribute);
    const size_t comma = range.find(',');
    const long long minimum = leadingInt(range.substr(0, comma));
    // Without a comma the maximum is 0, so a positive minimum adds no whole minutes.
    const long long maximum = comma == std::string::npos ? 0 : leadingInt(range.substr(comma + 1));

    std::vector<long long> seconds;
    if (attribute.flag & FLAG_SECONDS) {
        for (int s = 1; s <= 9; ++s)
            seconds.push_back(s);
    }
    if (attribute.flag & FLAG_TENTH_MINUTES) {
        for (int s = 12; s <= 54; s += 6)
            seconds.push_back(s);
    }
    for (long long minute = minimum; minute <= maximum; ++minute)
        seconds.push_back(minute * 60);
    // A range starting at 0 appends 0 after the short delays, so sorting is needed: "0,2" with
    // both flags gives 0, 1 to 9, 12 to 54 in sixes, 60, 120.
    std::sort(seconds.begin(), seconds.end());

    std::string list;
    for (const long long value : seconds) {
        if (!list.empty())
            list += ',';
        list += std::to_string(value);
    }
    return list;
}

long long UPSDataConverter::convInvalidToMin(long long value) const
{
    return value == static_cast<long long>(UpsData::INVALID_VALUE) ? -1 : value;
}

long long UPSDataConverter::convInvalidToMax(long long value) const
{
    return value == static_cast<long long>(UpsData::INVALID_VALUE) ? 9999 : value;
}

long long UPSDataConverter::convInvalidToDef(long long value) const
{
    return value == static_cast<long long>(UpsData::INVALID_VALUE) ? 0 : value;
}
