/*
 * Tests the length first, then the characters one by one, changing nothing.
 */
#include "SerialNumberForm.h"

#include <algorithm>

bool hasSerialNumberForm(const std::string &serial, uint32_t length)
{
    if (length != 0 && serial.size() > length)
        return false;
    return std::all_of(serial.begin(), serial.end(), [](char c) { return c > ' ' && c < 0x7f; });
}
