#pragma once

#include <cstdint>

namespace kups {

// A failure carrying one ut_ result code (UTResultCodes.h). Deliberately not a
// std::exception, so generic handlers cannot swallow it by accident.
class UPSLibException
{
public:
    explicit UPSLibException(int32_t c) : code(c) {}
    int32_t code;
};

} // namespace kups
