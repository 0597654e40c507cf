#pragma once

#include "TerminalOSCommand.h"

#include <QString>

// Picks the terminal conventions from an OS name: CR LF for Windows hosts,
// LF for every other; "exit" leaves the session on all of them.
class TerminalOSCommandInitializer
{
public:
    TerminalOSCommand getTerminalOSCommand(const QString &osName) const;

    // "windows" anywhere in the name, in any letter case.
    bool isWindows(const QString &osName) const;
    // "unix", "linux", "osx" or "mac osx" anywhere, in any letter case.
    bool isUnix(const QString &osName) const;
};
