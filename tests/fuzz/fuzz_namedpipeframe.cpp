// The frames of a named-pipe link, fed in pieces of a size the input picks.

#include "FifoFrameReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] % 23;
    Fifo::FifoFrameReader reader;
    for (size_t at = 1; at < size;) {
        const size_t missing = reader.missing();
        if (missing == 0 || missing > Fifo::FifoFrameReader::kMaxDataLength)
            std::abort();
        const size_t taken = std::min({piece, missing, size - at});
        const Fifo::FifoFrameReader::Frame frame =
            reader.take(reinterpret_cast<const char *>(data) + at, taken);
        if (frame.data.size() > Fifo::FifoFrameReader::kMaxDataLength)
            std::abort();
        if (frame.kind == Fifo::FifoFrameReader::Frame::TooLong)
            reader.reset();
        at += taken;
    }
    return 0;
}
