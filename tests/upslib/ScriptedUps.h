#pragma once

#include "FakeConnection.h"
#include "UPSLibException.h"
#include "UTResultCodes.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace scripted {
// A bit-word reply of four bytes, every bit set except the (byte, bit) pairs given.
inline std::string allBitsExcept(std::initializer_list<std::pair<int, int>> cleared = {})
{
    std::string word = "11111111 11111111 11111111 11111111";
    for (const auto &p : cleared)
        word[static_cast<size_t>(p.first * 9 - 2 - p.second)] = '0';
    return word;
}

// A bit-word reply of four bytes with only the (byte, bit) pairs given set.
inline std::string bitsSet(std::initializer_list<std::pair<int, int>> set = {})
{
    std::string word = "00000000 00000000 00000000 00000000";
    for (const auto &p : set)
        word[static_cast<size_t>(p.first * 9 - 2 - p.second)] = '1';
    return word;
}

// "Q1": input, fault input, output voltage, load, frequency, battery voltage,
// temperature, then the eight flags (AC fail, battery low, bypass, test fail, -,
// testing, shutdown, weak battery).
inline std::string q1(const std::string &flags, const std::string &output = "100.0")
{
    return "(100.0 100.0 " + output + " 025 60.0 13.6 30.0 " + flags;
}

// A UPS whose capability words offer every key, on line with a full battery.
inline FakeConnection *scriptedUps()
{
    auto *conn = new FakeConnection;
    conn->script("Si ?", "BX50F");
    for (const char *word : {"CF", "CF2", "CF3", "CF4", "CF5", "CFD"})
        conn->script(word, allBitsExcept());
    for (const char *word : {"V", "V2", "V3", "V4"})
        conn->script(word, bitsSet());
    conn->script("Q1", q1("00000000"));
    conn->script("Bl ?", "100");
    conn->script("TRS", "00");
    return conn;
}

inline int codeOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const kups::UPSLibException &e) {
        return e.code;
    }
    return UT_SUCCESS;
}
} // namespace scripted
