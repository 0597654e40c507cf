#pragma once

#include <cstdint>
#include <string>

// Whether serial has the form of a UPS serial number as the model's table
// gives it: one field of a reply (printable characters, no blank), at most
// length characters when the table gives a length (0: none). The empty text
// of a UPS without one has it. Two replies read as one do not.
bool hasSerialNumberForm(const std::string &serial, uint32_t length);
