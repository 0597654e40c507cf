#pragma once

#include <QString>
#include <string>

// Every fixed absolute path of the system goes through here. When the
// environment variable VYX_ROOT is set and not empty its value is put in
// front of the path, so tests and the demo run in a private tree; unset, the
// path is returned as it is.
std::string rootedPath(const std::string &absolutePath);
QString rootedPath(const QString &absolutePath);

// The current value of VYX_ROOT without a trailing slash ("" when unset).
std::string dataRoot();
