/*
 * Joins root and path as plain text, reading the environment on every call.
 */
#include "DataRoot.h"

#include <cstdlib>

namespace kups {

std::string dataRootPath(const std::string &path)
{
    const char *root = std::getenv("VYX_ROOT");
    return root && *root ? std::string(root) + path : path;
}

} // namespace kups
