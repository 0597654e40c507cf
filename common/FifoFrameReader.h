#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Fifo {

// Collects the frames of a named-pipe link from its bytes as they arrive.
//
// Frame: a 16-byte header of four native-order 32-bit values (magic 0x88A,
// type, two values); a data frame is followed by as many bytes as its first
// value says. After a header without the magic, or of an unknown type (a
// peer's garbage, or bytes lost in between), the reader moves on one byte at
// a time until the next valid header, so the frames after it still arrive.
class FifoFrameReader
{
public:
    static constexpr uint32_t kMagic = 0x88A;
    static constexpr std::size_t kHeaderSize = 16;
    // A data frame announcing more than this drops the link: no sender in
    // the system needs more, and it keeps a peer from growing our memory.
    static constexpr uint32_t kMaxDataLength = 64 * 1024;

    enum FrameType : uint32_t
    {
        FrameOpen = 1,
        FrameClose = 2,
        FrameData = 3,
        FrameCustom = 4
    };

    struct Frame
    {
        enum Kind
        {
            None,   // nothing complete yet, or a header that is skipped
            Open,   // the peer opened its side
            Close,  // the peer closes its side
            Data,   // first: the id; data: the bytes (none for an empty frame)
            Custom, // first and second: the frame's two values
            TooLong // a data frame beyond kMaxDataLength: drop the link
        };
        Kind kind = None;
        uint32_t first = 0;
        uint32_t second = 0;
        std::vector<char> data;
    };

    // Bytes still missing from the piece being collected. Reading no more
    // than this keeps each frame apart from the next.
    std::size_t missing() const { return expected - piece.size(); }

    // Takes up to missing() bytes (more are ignored) and returns the frame
    // they complete, if any.
    Frame take(const char *bytes, std::size_t size);

    // Forgets a partly collected frame.
    void reset();

    // Bytes passed over while looking for a valid header, since the reader
    // was made or last asked.
    std::size_t takeSkipped();

private:
    std::vector<char> piece;
    std::size_t expected = kHeaderSize;
    bool inData = false;
    uint32_t dataId = 0;
    std::size_t skipped = 0;
};

} // namespace Fifo
