#pragma once

#include <QByteArray>

class MacOSUtil
{
public:
    // The running system's name, version and build as one line, from
    // /etc/os-release: NAME, then VERSION_ID, then BUILD_ID in parentheses,
    // each separated by a blank from what precedes it and left out when the
    // file lacks it; for example "Debian GNU/Linux 12". Empty when the file
    // cannot be read.
    static QByteArray GetMacOSXVersionString();
};
