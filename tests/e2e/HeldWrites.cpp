// Preloaded into a program under test (LD_PRELOAD): while the file named by
// HELD_WRITES_WHILE exists, every write to a regular file whose path begins
// with HELD_WRITES_UNDER waits until that file is gone, as on a disk that
// stalled (a hung network mount, a failing controller). Each held write is
// noted once on standard error ("heldwrites: ...").

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

bool heldPath(int fd)
{
    const char *under = std::getenv("HELD_WRITES_UNDER");
    struct stat st;
    if (!under || !*under || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    char link[64];
    char path[512];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    return std::strncmp(path, under, std::strlen(under)) == 0;
}

// Returns once the marker is gone (at once when it is not there).
void waitWhileHeld(int fd)
{
    const char *marker = std::getenv("HELD_WRITES_WHILE");
    struct stat st;
    if (!marker || ::stat(marker, &st) != 0 || !heldPath(fd))
        return;
    const int saved = errno;
    std::fprintf(stderr, "heldwrites: write(%d) on thread %ld held\n", fd,
                 long(::syscall(SYS_gettid)));
    while (::stat(marker, &st) == 0) {
        timespec step{0, 50 * 1000000L};
        ::nanosleep(&step, nullptr);
    }
    errno = saved;
}

template <typename Function> Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    waitWhileHeld(fd);
    return next(fd, data, size);
}

extern "C" ssize_t writev(int fd, const struct iovec *parts, int count)
{
    static const auto next = real<ssize_t (*)(int, const struct iovec *, int)>("writev");
    waitWhileHeld(fd);
    return next(fd, parts, count);
}

extern "C" ssize_t pwrite64(int fd, const void *data, size_t size, off_t offset)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    waitWhileHeld(fd);
    return next(fd, data, size, offset);
}

extern "C" ssize_t pwrite(int fd, const void *data, size_t size, off_t offset)
{
    return pwrite64(fd, data, size, offset);
}
