#pragma once

#include <string>

// The longest leading run of whole characters of a UTF-8 text whose UTF-8
// form is at most maxBytes long. A byte that starts no valid sequence
// counts as one character.
std::string utf8Prefix(const std::string &text, size_t maxBytes);
