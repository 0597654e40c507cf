#pragma once

namespace kups {

// One line in the system log (the library writes no log file of its own).
void systemLog(const char *line);

} // namespace kups
