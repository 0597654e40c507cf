#include "LogDayFile.h"

#include "OwnedLogFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LogDayFile::LogDayFile(const std::string &path)
{
    // The log directory is writable by everybody: only the agent's own
    // regular files are read (OwnedLogFile), never a link, a pipe or a file
    // another user planted under a day file's name.
    const int fd = OwnedLogFile::openForRead(path);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_device = st.st_dev;
    m_inode = st.st_ino;
}

LogDayFile::~LogDayFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LogDayFile::sameFileAs(const LogDayFile &other) const
{
    return isOpen() && other.isOpen() && m_device == other.m_device && m_inode == other.m_inode;
}

ssize_t LogDayFile::readAt(off_t offset, char *buffer, size_t length) const
{
    for (;;) {
        const ssize_t n = ::pread(m_fd, buffer, length, offset);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}
