/*
 * Packs and unpacks the pipe payloads as byte vectors. Both record kinds go through putWord and
 * wordAt, which check no bounds, so each reader compares the payload's size first and each builder
 * allocates the whole record before filling it. A failed read leaves the caller's outputs
 * untouched.
 */
#include "TrayPipeMessage.h"

#include <algorithm>
#include <cstring>

void TrayPipeMessage::putWord(std::vector<char> *bytes, std::size_t offset, uint32_t value)
{
    // Copying bytes avoids a misaligned access, since a char buffer need not suit a uint32_t.
    std::memcpy(bytes->data() + offset, &value, sizeof(value));
}

uint32_t TrayPipeMessage::wordAt(const std::vector<char> &bytes, std::size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

std::vector<char> TrayPipeMessage::pairRecord(uint32_t first, uint32_t second)
{
    std::vector<char> bytes(kPairRecordSize, '\0');
    putWord(&bytes, 0, uint32_t(kPairRecordSize));
    putWord(&bytes, 4, first);
    putWord(&bytes, 8, second);
    return bytes;
}

bool TrayPipeMessage::readPairRecord(const std::vector<char> &payload, uint32_t *first,
                                     uint32_t *second)
{
    if (payload.size() < kPairRecordSize)
        return false;
    *first = wordAt(payload, 4);
    *second = wordAt(payload, 8);
    return true;
}

std::vector<char> TrayPipeMessage::eventRecord(uint32_t id, const QByteArray &text)
{
    const std::size_t length = std::size_t(text.size());
    // The extra byte is the closing zero: "abc" gives 12 + 3 + 1 = 16 bytes, with 16 in the size
    // word and 3 as length.
    std::vector<char> bytes(kEventRecordHeaderSize + length + 1, '\0');
    putWord(&bytes, 0, uint32_t(bytes.size()));
    putWord(&bytes, 4, id);
    putWord(&bytes, 8, uint32_t(length));
    if (length > 0)
        std::memcpy(bytes.data() + kEventRecordHeaderSize, text.constData(), length);
    return bytes;
}

bool TrayPipeMessage::readEventRecord(const std::vector<char> &payload, uint32_t *id,
                                      QByteArray *text)
{
    if (payload.size() < kEventRecordHeaderSize)
        return false;
    const uint32_t length = wordAt(payload, 8);
    // Subtracting from the checked size cannot wrap, whereas adding 12 to a huge announced length
    // could.
    if (length > payload.size() - kEventRecordHeaderSize)
        return false;
    // The text ends at its first zero byte, if one comes before n.
    const char *begin = payload.data() + kEventRecordHeaderSize;
    const char *end = std::find(begin, begin + length, '\0');
    *id = wordAt(payload, 4);
    *text = QByteArray(begin, int(end - begin));
    return true;
}
