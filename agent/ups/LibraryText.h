#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Calls a library function that copies a text into a caller's buffer of a given size
// and, when the text does not fit, reports -13948 with the size it needs. The buffer
// starts at initialSize and grows to what the library asks for (up to a bound), so a
// long text is read whole instead of being refused. Returns the library's last code;
// on 0 the text is in out.
int32_t readLibraryText(const std::function<int32_t(char *buffer, unsigned long *size)> &call,
                        unsigned long initialSize, std::string &out);
