#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

// What stat tells of a file that shows whether it changed since it was last
// read: its identity, size and times. A file that is not there has a stamp
// too, equal to every other missing file's.
struct FileStamp
{
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {};
    struct timespec changed = {};

    bool operator==(const FileStamp &other) const;
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
    static FileStamp of(const std::string &path);
};
