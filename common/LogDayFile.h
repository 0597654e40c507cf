#pragma once

#include <string>
#include <sys/types.h>

// One day file of a log store held open for reading, so that a search can
// read its entries again later by position, even once the store has removed
// the file. Entries are only ever appended, so a position stays valid.
class LogDayFile
{
public:
    // Opens path read-only without following a link; isOpen() tells whether
    // it is a regular file that could be opened.
    explicit LogDayFile(const std::string &path);
    ~LogDayFile();
    LogDayFile(const LogDayFile &) = delete;
    LogDayFile &operator=(const LogDayFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Whether both name the same file on disk.
    bool sameFileAs(const LogDayFile &other) const;
    // Reads up to length bytes at offset; the count read, or -1.
    ssize_t readAt(off_t offset, char *buffer, size_t length) const;

private:
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
