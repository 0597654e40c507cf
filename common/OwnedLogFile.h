#pragma once

#include <string>
#include <sys/types.h>

// Opening the agent's own log files in the log directory, which every user
// may write to (sticky, like /tmp): never through a link, never a pipe or a
// device, and never a file that another user made ahead of the agent. Such
// a file (or link) is moved aside under "<name>.foreign-<seconds>", reported
// on standard error, and a new file of our own takes its name.
class OwnedLogFile
{
public:
    // A descriptor for appending (O_APPEND, created with mode when missing),
    // or -1. movedAside, when given, receives the name the foreign file went
    // to ("" when none was found).
    static int openForAppend(const std::string &path, mode_t mode,
                             std::string *movedAside = nullptr);
    // A descriptor for reading our own regular file, or -1; a foreign file is
    // not read (its entries could be forged) and stays where it is.
    static int openForRead(const std::string &path);

private:
    static bool isOurs(int fd);
};
