/*
 * Gathers bytes in piece until expected is reached, first for a header and then, if it announces
 * data, for the body. The caller reads at most missing() bytes, passes them to take and repeats;
 * dataId carries the id from the header to the finished body.
 */
#include "FifoFrameReader.h"

#include <algorithm>
#include <cstring>

namespace Fifo {

namespace {

uint32_t headerValue(const std::vector<char> &header, int index)
{
    uint32_t value = 0;
    std::memcpy(&value, header.data() + index * sizeof(uint32_t), sizeof(value));
    return value;
}

} // namespace

void FifoFrameReader::reset()
{
    // The skipped count is left alone, so it survives a reset until takeSkipped fetches it.
    piece.clear();
    expected = kHeaderSize;
    inData = false;
    dataId = 0;
}

FifoFrameReader::Frame FifoFrameReader::take(const char *bytes, std::size_t size)
{
    Frame frame;
    piece.insert(piece.end(), bytes, bytes + std::min(size, missing()));
    if (piece.size() < expected)
        return frame;

    if (inData) {
        frame.kind = Frame::Data;
        frame.first = dataId;
        // The swap must come before reset, which would clear the bytes.
        frame.data.swap(piece);
        reset();
        return frame;
    }

    const uint32_t magic = headerValue(piece, 0);
    const uint32_t type = headerValue(piece, 1);
    const uint32_t first = headerValue(piece, 2);
    const uint32_t second = headerValue(piece, 3);
    if (magic != kMagic || type < FrameOpen || type > FrameCustom) {
        // Not a header here: look for one a byte further on.
        piece.erase(piece.begin());
        // Fifteen bytes remain, so missing() is now 1 and the next byte completes another
        // candidate header.
        ++skipped;
        return frame;
    }
    // Done before the switch, because the data case sets the state for the body that follows.
    reset();
    switch (type) {
    case FrameOpen:
        frame.kind = Frame::Open;
        break;
    case FrameClose:
        frame.kind = Frame::Close;
        break;
    case FrameData:
        if (first > kMaxDataLength) {
            frame.kind = Frame::TooLong;
        } else if (first == 0) {
            // An empty frame is complete already; waiting for a body of 0 bytes would make
            // missing() return 0.
            frame.kind = Frame::Data;
            frame.first = second;
        } else {
            inData = true;
            dataId = second;
            expected = first;
        }
        break;
    case FrameCustom:
        frame.kind = Frame::Custom;
        frame.first = first;
        frame.second = second;
        break;
    }
    return frame;
}

std::size_t FifoFrameReader::takeSkipped()
{
    const std::size_t taken = skipped;
    skipped = 0;
    return taken;
}

} // namespace Fifo
