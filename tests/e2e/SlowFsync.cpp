// Preloaded into a program under test (LD_PRELOAD): while the file named by
// SLOW_FSYNC_WHILE exists, every fsync and fdatasync takes SLOW_FSYNC_MS
// milliseconds longer, as on a slow or busy disk, and is noted on standard
// error with the thread that made it and the file, and then with the time the
// real disk took for it ("slowfsync-disk: ..."). While the file named by
// SLOW_FSYNC_HOLD exists as well, the call waits on after that time, so a
// test decides when the flush ends. With SLOW_FSYNC_FAIL set it then fails
// with EIO, as on a failing disk.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// True when the call is to fail.
bool stall(const char *call, int fd)
{
    const char *marker = std::getenv("SLOW_FSYNC_WHILE");
    struct stat st;
    if (!marker || ::stat(marker, &st) != 0)
        return false;
    const char *text = std::getenv("SLOW_FSYNC_MS");
    const long ms = text ? std::strtol(text, nullptr, 10) : 0;
    char link[64];
    char path[512] = "?";
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    path[length > 0 ? length : 1] = '\0';
    std::fprintf(stderr, "slowfsync: %s(%d) on thread %ld, %ld ms: %s\n", call, fd,
                 long(::syscall(SYS_gettid)), ms, path);
    timespec rest{ms / 1000, (ms % 1000) * 1000000L};
    while (ms > 0 && ::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
    const char *hold = std::getenv("SLOW_FSYNC_HOLD");
    while (hold && ::stat(hold, &st) == 0) {
        timespec pause{0, 20 * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
    const char *fail = std::getenv("SLOW_FSYNC_FAIL");
    return fail && *fail;
}

long nowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The real call, noted with the time the disk took when it was slowed.
template <typename Call> int timed(Call real, const char *call, int fd, bool slowed)
{
    const long start = slowed ? nowMs() : 0;
    const int result = real(fd);
    if (slowed) {
        const int saved = errno;
        std::fprintf(stderr, "slowfsync-disk: %s(%d) on thread %ld, %ld ms\n", call, fd,
                     long(::syscall(SYS_gettid)), nowMs() - start);
        errno = saved;
    }
    return result;
}

template <typename Call> Call next(const char *name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    const int saved = errno;
    const char *marker = std::getenv("SLOW_FSYNC_WHILE");
    struct stat st;
    const bool slowed = marker && ::stat(marker, &st) == 0;
    if (stall("fsync", fd)) {
        errno = EIO;
        return -1;
    }
    errno = saved;
    return timed(real, "fsync", fd, slowed);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    const int saved = errno;
    const char *marker = std::getenv("SLOW_FSYNC_WHILE");
    struct stat st;
    const bool slowed = marker && ::stat(marker, &st) == 0;
    if (stall("fdatasync", fd)) {
        errno = EIO;
        return -1;
    }
    errno = saved;
    return timed(real, "fdatasync", fd, slowed);
}
