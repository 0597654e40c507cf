/*
 * Defines the process's own fsync(), which counts its arrival and then sleeps while the gate is
 * closed; one condition variable serves both the held calls and the test waiting for arrivals.
 */
#include "GatedFsync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::mutex g_mutex;
std::condition_variable g_changed;
bool g_closed = false;
int g_arrivals = 0;
} // namespace

void GatedFsync::close()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_closed = true;
}

void GatedFsync::open()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_closed = false;
    }
    g_changed.notify_all();
}

int GatedFsync::arrivals()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_arrivals;
}

bool GatedFsync::waitForArrivals(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    return g_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [count] { return g_arrivals >= count; });
}

extern "C" int fsync(int fd)
{
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        ++g_arrivals;
        g_changed.notify_all();
        // Waiting releases the mutex, so further calls can arrive and open() can get in.
        g_changed.wait(lock, [] { return !g_closed; });
    }
    // The raw system call, as fsync() would lead back here.
    return int(::syscall(SYS_fsync, fd));
}
