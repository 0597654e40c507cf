#pragma once

#include <string>

// Decimal text to a 32-bit integer the way the standard string-to-int
// conversion reads it: leading blanks skipped, an optional sign and the
// digits taken, anything after them ignored. False, with the reason in
// error and out untouched, when there are no digits or the number does not
// fit 32 bits.
bool convToInt(const std::string &text, int &out, std::string &error);
std::string convToString(long long value);
