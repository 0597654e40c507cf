#pragma once

#include <QString>

// A program of the system that the suite runs (zip, unzip, pgrep, ...). When
// it cannot be started because it is not installed, that is said once per
// program and process in the default log, with what fails without it: the
// failures themselves only say that a run failed.
class HelperProgram
{
public:
    // True when program (a path, or a name looked up in PATH) is no
    // executable file; the first time for each program, logs
    // "<program> is not installed: <without> (package <package>)".
    static bool reportIfMissing(const QString &program, const QString &package,
                                const QString &without);
    // Whether program is an executable file, looked up in PATH when it is
    // a bare name.
    static bool isInstalled(const QString &program);
};
