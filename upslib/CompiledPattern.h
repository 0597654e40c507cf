#pragma once

#include <regex>
#include <string>

namespace kups {

// The ECMAScript expression of a pattern text, compiled on first use and kept
// for the life of the process: the library's patterns are a fixed set (its own
// tables and the definition file), looked at on every exchange or record.
// Throws std::regex_error for a pattern that does not compile; nothing is kept
// for it then. Safe to call from any thread.
const std::regex &compiledPattern(const std::string &pattern);

} // namespace kups
