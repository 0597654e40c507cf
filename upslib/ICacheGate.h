#pragma once

#include <cstdint>
#include <string>

namespace kups {

class IUPSConnection;

// Kind of a cached reply.
enum _CACHE_TYPE : int32_t
{
    CACHE_INVALID = 0,    // made stale by a setting command: the next read asks the UPS
    CACHE_INITIAL = 1,    // preset answer: the next read asks the UPS
    CACHE_REFRESHING = 2, // a background refresh is queued: reads get the cached reply
    CACHE_TIMED = 3,      // valid until its deadline and not older than the reset mark
    CACHE_FIXED = 4,      // never refreshed
};

// Every UPS command of the library passes through a cache gate.
class ICacheGate
{
public:
    virtual ~ICacheGate() = default;
    virtual void setUPSConnection(IUPSConnection *connection) = 0;
    virtual void setCache(const char *command, const char *reply, _CACHE_TYPE kind) = 0;
    // The command's reply, from the cache while it is valid, else from the UPS.
    virtual bool getCache(const char *command, std::string &reply) = 0;
    // Queues a command for the engine; with wait, blocks for its reply. False when
    // no UPS is connected.
    virtual bool writeCache(const char *command, std::string &reply, bool wait) = 0;
    // Completes the queued requests for command (all of them when null).
    virtual void UpdateCmds(const char *command, std::string &reply, unsigned int status) = 0;
    // Exchanges the command with the UPS at once.
    virtual bool sendCommand(const char *command, std::string &reply) = 0;
    virtual void ResetCache() = 0;
    virtual void StartEngine() = 0;
    virtual void StopEngine() = 0;
    virtual unsigned int GetStatusUpdateTime() const = 0;
    virtual void EnablePolling(bool enable) = 0;
};

} // namespace kups
