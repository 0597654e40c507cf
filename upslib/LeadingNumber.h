#pragma once

#include <string>

namespace kups {

// Optional spaces, optional sign, digits; anything else (or nothing) gives 0.
// Values beyond 32 bits are clamped.
int leadingNumber(const std::string &text);

} // namespace kups
