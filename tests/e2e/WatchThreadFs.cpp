// Preloaded into the agent under test (LD_PRELOAD): once the file named by
// WATCH_FS_ARM exists, every call that looks up a path (open, stat, access,
// rename, unlink, mkdir, ...) and every write to a regular file takes
// WATCH_FS_DELAY_MS milliseconds longer, on every thread, as on a disk other
// programs keep busy; each such call made on the process's main thread is
// appended to the file named by WATCH_FS_LOG as "<ms since the epoch> <call>
// <path or file>". The arming is noted there as "armed <ms>"; removing the
// file disarms the shim ("disarmed <ms>"). Only the
// program named by WATCH_FS_PROGRAM is watched, and not its children.
// With WATCH_FS_DAY_FILES_ONLY set only the writes into log day files
// ("<name>MMDD.txt") are slowed, and no path call but the removal of a day
// file, by WATCH_FS_UNLINK_DELAY_MS when that is set. The held calls of the
// threads named WATCH_FS_THREAD are appended to WATCH_FS_THREAD_LOG as
// "<ms> <tid> <call> <path or file>" when they begin and "<ms> <tid> done"
// when their delay is over, so a test can tell what such a thread waited for.
//
// The shim's own work (its log, the arming check, the look-up of a written
// file's kind) goes straight to the kernel, so it neither counts nor waits.

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<int> g_log{-1};
std::atomic<int> g_threadLog{-1};
bool g_dayFilesOnly = false;
char g_threadName[16] = "";
pid_t g_pid = 0;
long g_delayMs = 0;
long g_unlinkDelayMs = -1;

long long nowMs()
{
    timespec t;
    ::clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

void note(const char *text)
{
    const int fd = g_log.load();
    if (fd >= 0)
        ::syscall(SYS_write, fd, text, std::strlen(text));
}

bool watched()
{
    return g_armed.load() && g_pid != 0 && ::syscall(SYS_getpid) == g_pid;
}

bool tracedThread()
{
    if (g_threadLog.load() < 0)
        return false;
    char name[16] = "";
    return pthread_getname_np(pthread_self(), name, sizeof name) == 0 &&
           std::strcmp(name, g_threadName) == 0;
}

void noteThread(const char *text)
{
    const int fd = g_threadLog.load();
    if (fd >= 0)
        ::syscall(SYS_write, fd, text, std::strlen(text));
}

void delay(const char *call, const char *what, long ms)
{
    const int saved = errno;
    const long tid = long(::syscall(SYS_gettid));
    char line[1200];
    if (tid == g_pid) {
        std::snprintf(line, sizeof line, "%lld %s %s\n", nowMs(), call, what ? what : "?");
        note(line);
    }
    const bool traced = tracedThread();
    if (traced) {
        std::snprintf(line, sizeof line, "%lld %ld %s %s\n", nowMs(), tid, call, what ? what : "?");
        noteThread(line);
    }
    timespec rest{ms / 1000, (ms % 1000) * 1000000L};
    while (ms > 0 && ::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
    if (traced) {
        std::snprintf(line, sizeof line, "%lld %ld done\n", nowMs(), tid);
        noteThread(line);
    }
    errno = saved;
}

void hold(const char *call, const char *what)
{
    if (!watched() || g_dayFilesOnly)
        return;
    delay(call, what, g_delayMs);
}

// "<name>MMDD.txt"
bool isDayFile(const char *path)
{
    const size_t length = std::strlen(path);
    if (length < 8 || std::strcmp(path + length - 4, ".txt") != 0)
        return false;
    for (size_t i = length - 8; i < length - 4; ++i) {
        if (path[i] < '0' || path[i] > '9')
            return false;
    }
    return true;
}

void holdFd(const char *call, int fd)
{
    if (!watched())
        return;
    struct stat st;
    if (::syscall(SYS_fstat, fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    char link[64];
    char path[1024] = "?";
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const long length = ::syscall(SYS_readlinkat, AT_FDCWD, link, path, sizeof path - 1);
    path[length > 0 ? length : 1] = '\0';
    if (!g_dayFilesOnly || isDayFile(path))
        delay(call, path, g_delayMs);
}

void holdRemoval(const char *call, const char *path)
{
    if (watched() && g_dayFilesOnly && g_unlinkDelayMs >= 0 && path && isDayFile(path))
        delay(call, path, g_unlinkDelayMs);
    else
        hold(call, path);
}

void *armWhileAsked(void *marker)
{
    for (;;) {
        const bool asked =
            ::syscall(SYS_faccessat, AT_FDCWD, static_cast<const char *>(marker), F_OK) == 0;
        if (asked != g_armed.exchange(asked)) {
            char line[64];
            std::snprintf(line, sizeof line, "%s %lld\n", asked ? "armed" : "disarmed", nowMs());
            note(line);
        }
        timespec pause{0, 20 * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
    return nullptr;
}

__attribute__((constructor)) void setUp()
{
    const char *program = std::getenv("WATCH_FS_PROGRAM");
    const char *marker = std::getenv("WATCH_FS_ARM");
    const char *log = std::getenv("WATCH_FS_LOG");
    if (!program || !marker || !log || std::strcmp(program_invocation_short_name, program) != 0)
        return;
    const char *delay = std::getenv("WATCH_FS_DELAY_MS");
    g_delayMs = delay ? std::strtol(delay, nullptr, 10) : 0;
    g_pid = pid_t(::syscall(SYS_getpid));
    g_log =
        int(::syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    g_dayFilesOnly = std::getenv("WATCH_FS_DAY_FILES_ONLY") != nullptr;
    const char *unlinkDelay = std::getenv("WATCH_FS_UNLINK_DELAY_MS");
    g_unlinkDelayMs = unlinkDelay ? std::strtol(unlinkDelay, nullptr, 10) : -1;
    const char *threadName = std::getenv("WATCH_FS_THREAD");
    const char *threadLog = std::getenv("WATCH_FS_THREAD_LOG");
    if (threadName && threadLog) {
        std::snprintf(g_threadName, sizeof g_threadName, "%s", threadName);
        g_threadLog = int(::syscall(SYS_openat, AT_FDCWD, threadLog,
                                    O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    }
    static char path[1024];
    std::snprintf(path, sizeof path, "%s", marker);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, &armWhileAsked, path) == 0)
        pthread_detach(thread);
}

template <typename Call> Call next(const char *name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list args)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

#define PATH_CALL(ret, name, params, path, args)                                                   \
    extern "C" ret name params                                                                     \
    {                                                                                              \
        static const auto real = next<ret(*) params>(#name);                                       \
        hold(#name, path);                                                                         \
        return real args;                                                                          \
    }

extern "C" int open(const char *path, int flags, ...)
{
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    hold("open", path);
    return real(path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...)
{
    static const auto real = next<int (*)(const char *, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    hold("open64", path);
    return real(path, flags, mode);
}

extern "C" int openat(int dir, const char *path, int flags, ...)
{
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    hold("openat", path);
    return real(dir, path, flags, mode);
}

extern "C" int openat64(int dir, const char *path, int flags, ...)
{
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    hold("openat64", path);
    return real(dir, path, flags, mode);
}

PATH_CALL(FILE *, fopen, (const char *path, const char *mode), path, (path, mode))
PATH_CALL(FILE *, fopen64, (const char *path, const char *mode), path, (path, mode))
PATH_CALL(DIR *, opendir, (const char *path), path, (path))
PATH_CALL(int, stat, (const char *path, struct stat *st), path, (path, st))
PATH_CALL(int, stat64, (const char *path, struct stat64 *st), path, (path, st))
PATH_CALL(int, lstat, (const char *path, struct stat *st), path, (path, st))
PATH_CALL(int, lstat64, (const char *path, struct stat64 *st), path, (path, st))
PATH_CALL(int, fstatat, (int dir, const char *path, struct stat *st, int flags), path,
          (dir, path, st, flags))
PATH_CALL(int, fstatat64, (int dir, const char *path, struct stat64 *st, int flags), path,
          (dir, path, st, flags))
PATH_CALL(int, statx, (int dir, const char *path, int flags, unsigned int mask, struct statx *st),
          path, (dir, path, flags, mask, st))
PATH_CALL(int, access, (const char *path, int mode), path, (path, mode))
PATH_CALL(int, faccessat, (int dir, const char *path, int mode, int flags), path,
          (dir, path, mode, flags))
PATH_CALL(int, rename, (const char *from, const char *to), from, (from, to))
PATH_CALL(int, renameat, (int fromDir, const char *from, int toDir, const char *to), from,
          (fromDir, from, toDir, to))
PATH_CALL(int, renameat2,
          (int fromDir, const char *from, int toDir, const char *to, unsigned int flags), from,
          (fromDir, from, toDir, to, flags))
extern "C" int unlink(const char *path)
{
    static const auto real = next<int (*)(const char *)>("unlink");
    holdRemoval("unlink", path);
    return real(path);
}

extern "C" int unlinkat(int dir, const char *path, int flags)
{
    static const auto real = next<int (*)(int, const char *, int)>("unlinkat");
    holdRemoval("unlinkat", path);
    return real(dir, path, flags);
}
PATH_CALL(int, mkdir, (const char *path, mode_t mode), path, (path, mode))
PATH_CALL(int, rmdir, (const char *path), path, (path))
PATH_CALL(int, chmod, (const char *path, mode_t mode), path, (path, mode))
PATH_CALL(ssize_t, readlink, (const char *path, char *buffer, size_t size), path,
          (path, buffer, size))

extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    holdFd("write", fd);
    return real(fd, data, size);
}

extern "C" ssize_t writev(int fd, const struct iovec *parts, int count)
{
    static const auto real = next<ssize_t (*)(int, const struct iovec *, int)>("writev");
    holdFd("writev", fd);
    return real(fd, parts, count);
}

extern "C" ssize_t pwrite64(int fd, const void *data, size_t size, off64_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    holdFd("pwrite64", fd);
    return real(fd, data, size, offset);
}
