#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

// The computer's host name and the OS name, each kept once it is known. The
// OS name is read from the system the first time it is asked for (while the
// agent starts). While that found none, each later ask looks again on a
// thread of its own and answers with none meanwhile: the thread that asks
// watches the UPS and never waits for the disk. An ask after that look has
// the name.
class OSInfoUtils
{
public:
    OSInfoUtils() = default;
    // Waits for a look that still runs.
    ~OSInfoUtils();
    OSInfoUtils(const OSInfoUtils &) = delete;
    OSInfoUtils &operator=(const OSInfoUtils &) = delete;

    // The host name as UTF-8.
    std::string getPCName();
    // Product name, version and build of the running system; empty while
    // it is not known.
    std::string getOSName();

private:
    std::mutex m_lock;
    std::string m_osName;
    bool m_osNameAsked = false;
    std::atomic<bool> m_looking{false};
    std::thread m_look;
    std::string m_pcName;
};
