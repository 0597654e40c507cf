#pragma once

#include <string>

// What the console offers for each shutdown parameter it sets: stores
// outside these ranges are refused, and stored values outside them are
// clamped when the settings are loaded.
struct ShutdownParamRange
{
    const std::string *key;
    int minimum;
    int maximum;
};

// The range of the key, or null when the key has none (the index, the
// completion wait, versions).
const ShutdownParamRange *findShutdownParamRange(const std::string &key);

// A stored option flag must be 0 or 1: the console sends check states.
constexpr int SHUTDOWN_OPTION_MINIMUM = 0;
constexpr int SHUTDOWN_OPTION_MAXIMUM = 1;
