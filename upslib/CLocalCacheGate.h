#pragma once

#include "ICacheGate.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace kups {

class IUPSConnection;

// A request queued for the engine; shared by the waiting thread and the engine.
struct _UPS_CMD_QUEUE
{
    static constexpr uint32_t PENDING = 0xEEEEEEEE;
    std::string command;
    std::string response;
    uint32_t status = PENDING; // 0 done, else the failure code
    bool callerWaits = false;  // a caller blocks on it (queued at the front)
};

// Waits and lifetimes of the gate; the defaults are the production values.
struct CacheGateTimings
{
    uint32_t waitStepMs = 200;          // look at a waited request this often
    uint32_t waitSteps = 50;            // ... this many times, then give up with 999
    uint32_t cycleMs = 2000;            // one engine cycle: status poll, then queue service
    uint32_t longTermIntervalMs = 5001; // long-term reads at least this far apart
    uint32_t resetMarginMs = 10000;     // ResetCache expires what is due within this
    uint32_t defaultLifetimeMs = 10000;
    uint32_t longTermLifetimeMs = 60000;
    uint32_t shortLifetimeMs = 500;
    // Millisecond clock; GetTickCount when empty.
    std::function<uint64_t()> clock;
};

// The response cache of one UPS with its polling engine thread, the only thread
// that talks to the connection.
class CLocalCacheGate : public ICacheGate
{
public:
    explicit CLocalCacheGate(CacheGateTimings timings = CacheGateTimings());
    ~CLocalCacheGate() override;

    void setUPSConnection(IUPSConnection *connection) override;
    void setCache(const char *command, const char *reply, _CACHE_TYPE kind) override;
    bool getCache(const char *command, std::string &reply) override;
    bool writeCache(const char *command, std::string &reply, bool wait) override;
    void UpdateCmds(const char *command, std::string &reply, unsigned int status) override;
    bool sendCommand(const char *command, std::string &reply) override;
    void ResetCache() override;
    void StartEngine() override;
    void StopEngine() override;
    unsigned int GetStatusUpdateTime() const override;
    void EnablePolling(bool enable) override;

    virtual int EngineThreadCallback();
    static int ThreadGate(void *gate);

    // The kind of a cached command, or -1 when it has no entry.
    int cacheKind(const char *command);
    // Requests waiting in the queue.
    size_t queuedRequests();
    // The engine's result once it has ended by itself; 0 while it runs.
    int engineResult() const { return m_engineResult; }

private:
    struct CacheEntry
    {
        std::string reply;
        // Kept in the 64-bit millisecond clock, so entries untouched for weeks still
        // compare right; the public ticks are its low 32 bits.
        uint64_t deadline = 0;
        _CACHE_TYPE kind = CACHE_INVALID;
    };

    // How sendCommand treats a command: the resolver pair that a setting matches
    // (or -1), else how long its reply lives and its kind.
    struct CommandRule
    {
        int resolver = -1;
        uint32_t lifetimeMs = 0;
        _CACHE_TYPE kind = CACHE_TIMED;
    };

    uint64_t now() const;
    CommandRule ruleFor(const std::string &command);
    bool expired(const CacheEntry &entry) const;
    // A reply that a read may take as it stands: valid, or being refreshed.
    bool servable(const CacheEntry &entry) const;
    bool onEngineThread() const;
    void startEngineLocked();
    void completeRequests(const char *command, const std::string &reply, uint32_t status);

    CacheGateTimings m_timings;
    std::atomic<bool> m_pollingEnabled{false};
    std::atomic<IUPSConnection *> m_connection{nullptr};
    std::atomic<uint64_t> m_resetMark{0};
    std::mutex m_cacheLock;
    std::map<std::string, CacheEntry, std::less<>> m_cache;
    std::atomic<uint32_t> m_lastLongTermTick{0};
    std::atomic<bool> m_running{false};
    std::mutex m_engineLock; // guards m_engine against two threads starting it at once
    std::thread m_engine;
    std::atomic<std::thread::id> m_engineId{};
    std::atomic<int> m_engineResult{0};
    std::mutex m_rulesLock;
    std::map<std::string, CommandRule> m_rules; // the tables searched once per command
    std::list<std::shared_ptr<_UPS_CMD_QUEUE>> m_queue;
    std::mutex m_queueLock;
    std::condition_variable m_queueAnswered; // a queued request got its status
    std::condition_variable m_queueChanged;  // a request was queued, or the engine is to stop
};

} // namespace kups
