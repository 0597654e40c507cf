#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Decoders of the payloads that Traykeeper sends. Every word is an unsigned
// 32-bit number in the machine's byte order; the first word repeats the
// record's size and is not trusted. A payload too short for what it claims
// gives no record.

// {size, first, second}: 12 bytes or more.
struct PairRecord
{
    uint32_t first = 0;
    uint32_t second = 0;
};
std::optional<PairRecord> readPairRecord(const std::vector<char> &payload);

// {size, event id, n, n bytes of UTF-8 text, a zero byte}: the text ends at
// its first zero byte; n reaching past the payload gives no record.
struct EventRecord
{
    int id = 0;
    QString text;
};
std::optional<EventRecord> readEventRecord(const std::vector<char> &payload);

// A pair record as Traylet sends it.
std::vector<char> makePairRecord(uint32_t first, uint32_t second);
