#pragma once

#include <string>

// The leading decimal number of a text as a signed 32-bit integer: blanks
// skipped, an optional sign, the digits; 0 when the text does not begin with
// a number. Values beyond 32 bits are clamped rather than wrapped.
int leadingInt(const std::string &text);
