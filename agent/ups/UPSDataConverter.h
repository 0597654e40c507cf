#pragma once

#include "UTRecords.h"

#include <cstdint>
#include <string>

// Turns the UPS's delay notation into seconds and back, and the cache's "not
// available" marker into display values. Stateless.
//
// A delay value of the minute type is "NN" (whole minutes), ":N" (seconds,
// allowed by flag bit 0x8000) or ".N" (tenths of a minute, allowed by flag
// bit 0x4000); the attribute's size is the number of characters of a value.
class UPSDataConverter
{
public:
    static constexpr uint32_t FLAG_TENTH_MINUTES = 0x4000;
    static constexpr uint32_t FLAG_SECONDS = 0x8000;

    static UPSDataConverter *instance();

    // "" when the seconds are negative, the type is not minutes, or no
    // allowed form fits the value length.
    std::string convSecToUPSTypeMin(const UPS_ATTRIBUTE &attribute, int seconds) const;
    // Seconds as decimal text; "" for another type or a negative minute value.
    std::string convUPSTypeMinToSec(const UPS_ATTRIBUTE &attribute, const std::string &text) const;
    // Every selectable delay in seconds, ascending, comma-separated.
    std::string convUPSTypeMinToSecList(const UPS_ATTRIBUTE &attribute) const;

    long long convInvalidToMin(long long value) const;
    long long convInvalidToMax(long long value) const;
    long long convInvalidToDef(long long value) const;

private:
    UPSDataConverter() = default;
};
