/*
 * Defines write() in the test program itself, so calls that resolve to this symbol meet the gate
 * before the kernel. One mutex guards the gate's state, which the control functions change and
 * write() reads. A single condition variable serves both directions: held writes wait on it for
 * open() or pass(), and waitForArrivals() waits on it for them.
 */
#include "GatedWrite.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::mutex g_mutex;
std::condition_variable g_changed;
bool g_closed = false;
std::string g_prefix;
int g_arrivals = 0;
std::string g_failing;
// Counts the pass() calls, so that a held write knows it may go.
unsigned g_passes = 0;

bool underPrefix(int fd, const std::string &prefix)
{
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink adds no terminating NUL, so the path is built from the returned length; a
    // descriptor that cannot be resolved matches no prefix.
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    return length > 0 && std::string(path, size_t(length)).rfind(prefix, 0) == 0;
}
} // namespace

void GatedWrite::close(const QByteArray &pathPrefix)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_prefix = pathPrefix.toStdString();
    g_closed = true;
}

void GatedWrite::open()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_closed = false;
    }
    g_changed.notify_all();
}

void GatedWrite::pass()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_passes;
    }
    g_changed.notify_all();
}

int GatedWrite::arrivals()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_arrivals;
}

bool GatedWrite::waitForArrivals(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    return g_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [count] { return g_arrivals >= count; });
}

void GatedWrite::fail(const QByteArray &pathPrefix)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_failing = pathPrefix.toStdString();
}

void GatedWrite::heal()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_failing.clear();
}

extern "C" ssize_t write(int fd, const void *buffer, size_t count)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    // Tested before the gate, so a failing write is neither held nor counted.
    if (!g_failing.empty() && underPrefix(fd, g_failing)) {
        errno = EIO;
        return -1;
    }
    if (g_closed && underPrefix(fd, g_prefix)) {
        ++g_arrivals;
        // Held at 4, a write goes when pass() makes it 5; one arriving afterwards notes 5 and
        // waits.
        const unsigned passes = g_passes;
        g_changed.notify_all();
        g_changed.wait(lock, [passes] { return !g_closed || g_passes != passes; });
    }
    // Released first, so a slow disk write blocks neither other writers nor the control functions.
    lock.unlock();
    return ssize_t(::syscall(SYS_write, fd, buffer, count));
}
