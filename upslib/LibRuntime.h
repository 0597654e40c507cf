#pragma once

#include <cstddef>
#include <cstdint>

namespace kups {

// Milliseconds since the library was loaded, on a monotonic clock.
uint64_t GetTickCount();

// Copies source into a destination of capacity bytes and zero-fills the rest. A
// source of capacity characters or more fills the capacity with no terminating
// zero, so callers check that the capacity exceeds the source's length first.
char *strcpy_s(char *destination, size_t capacity, const char *source);
// Copies source with its terminating zero into a destination known to be large enough.
char *strcpy_s(char *destination, const char *source);

// Compares two texts ignoring letter case: negative, zero or positive.
int _stricmp(const char *a, const char *b);

// Entry hook of every exported function: makes sure the definition maps exist.
void AfxGetStaticModuleState();

} // namespace kups
