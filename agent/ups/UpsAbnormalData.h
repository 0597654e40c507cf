#pragma once

#include <cstdint>

// An abnormal-status reading, stored as the library delivers it. Bit 0 of
// flags is the communication failure.
struct UpsAbnormalData
{
    uint32_t time = 0;
    uint32_t flags = 0;
    uint32_t code = 0;
};
