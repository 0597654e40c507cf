/*
 * Reads and builds records of three 32-bit words in host byte order; in an event record, the third
 * word is the length of the text that follows.
 */
#include "TrayRecords.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kPairRecordSize = 12;
constexpr std::size_t kEventTextOffset = 12;

// memcpy() works at any alignment; callers check the size first.
uint32_t wordAt(const std::vector<char> &payload, std::size_t offset)
{
    uint32_t word = 0;
    std::memcpy(&word, payload.data() + offset, sizeof(word));
    return word;
}

} // namespace

std::optional<PairRecord> readPairRecord(const std::vector<char> &payload)
{
    if (payload.size() < kPairRecordSize)
        return std::nullopt;
    return PairRecord{wordAt(payload, 4), wordAt(payload, 8)};
}

std::optional<EventRecord> readEventRecord(const std::vector<char> &payload)
{
    if (payload.size() < kEventTextOffset)
        return std::nullopt;
    const std::size_t length = wordAt(payload, 8);
    // The size check above keeps this subtraction from wrapping. With 20 bytes, a length of 8
    // passes and 9 is refused.
    if (length > payload.size() - kEventTextOffset)
        return std::nullopt;
    const char *text = payload.data() + kEventTextOffset;
    // Text ends at the first NUL or at length.
    const std::size_t used = std::find(text, text + length, '\0') - text;
    return EventRecord{int(wordAt(payload, 4)), QString::fromUtf8(text, int(used))};
}

std::vector<char> makePairRecord(uint32_t first, uint32_t second)
{
    const uint32_t words[3] = {uint32_t(kPairRecordSize), first, second};
    std::vector<char> record(kPairRecordSize);
    std::memcpy(record.data(), words, kPairRecordSize);
    return record;
}
