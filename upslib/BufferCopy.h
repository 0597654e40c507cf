#pragma once

#include <string>

namespace kups {

// Copies text and its terminating zero when it fits in *size bytes; otherwise copies
// nothing, sets *size to the length plus one and raises UT_ERR_BUFFER_TOO_SMALL.
void copyToBuffer(const std::string &text, char *buffer, unsigned long *size);

} // namespace kups
