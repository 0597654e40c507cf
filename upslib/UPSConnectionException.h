#pragma once

#include <cstdint>

namespace kups {

// A communication failure: a transport result code (TransportCodes.h) or one of
// the gate's own codes (-1 refused command, 998 unreadable reply, 999 no reply).
class UPSConnectionException
{
public:
    explicit UPSConnectionException(int32_t c) : code(c) {}
    int32_t code;
};

} // namespace kups
