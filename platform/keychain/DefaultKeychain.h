#pragma once

#include <string>

// The keychain searched when a request names none: [KEYCHAIN] DEFAULT_KEYCHAIN
// of Keychain.ini in the settings directory, or, when the file or the value
// is missing, Keychain.pem in the data directory. The fixed paths get the
// data root (VYX_ROOT) in front; a configured value is used as written.
std::string defaultKeychainPath();
