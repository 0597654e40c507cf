#include "OwnedLogFile.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
} // namespace

bool OwnedLogFile::isOurs(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

int OwnedLogFile::openForAppend(const std::string &path, mode_t mode, std::string *movedAside)
{
    if (movedAside)
        movedAside->clear();
    const int flags = O_WRONLY | O_APPEND | kOpenFlags;
    // The file is there for every open of a day but the first: it is opened
    // first, and created (exclusively, so nobody's file is taken over) only
    // when missing.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.c_str(), flags);
        if (fd >= 0 && isOurs(fd))
            return fd;
        if (fd >= 0) {
            ::close(fd);
        } else if (errno == ENOENT) {
            fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
            if (fd >= 0) {
                (void)::fchmod(fd, mode); // exact mode whatever the umask
                return fd;
            }
            if (errno == EEXIST)
                continue; // made meanwhile: looked at again
            return -1;
        }
        // A link, or anything another user made, goes out of the way; what is
        // ours but no file (a folder) is left alone, and nothing is written.
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || (!S_ISLNK(st.st_mode) && st.st_uid == ::geteuid()))
            return -1;
        const std::string aside = path + ".foreign-" + std::to_string(std::time(nullptr));
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            std::fprintf(stderr, "Sentrel: log %s is not the agent's own and cannot be moved\n",
                         path.c_str());
            return -1;
        }
        std::fprintf(stderr, "Sentrel: log %s was not the agent's own; moved aside to %s\n",
                     path.c_str(), aside.c_str());
        if (movedAside)
            *movedAside = aside;
    }
    return -1;
}

int OwnedLogFile::openForRead(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0)
        return -1;
    if (!isOurs(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
