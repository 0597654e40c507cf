#pragma once

#include <string>

namespace kups {

// A data file of the library's installation: beside the program folder the
// library was installed to (the library lies in its lib/), under any prefix;
// from elsewhere (the build tree) the default installation under the data
// root.
std::string installedDataFile(const std::string &name);

} // namespace kups
