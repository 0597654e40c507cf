#pragma once

#include <vector>

using Bytes = std::vector<unsigned char>;

// The 20-byte SHA-1 digest of the whole buffer.
Bytes sha1(const Bytes &buffer);
