#pragma once

#include <string>

namespace kups {

// A fixed absolute path under the data root: $VYX_ROOT prefixed when set and not empty.
std::string dataRootPath(const std::string &path);

} // namespace kups
