#include "CLocalCacheGate.h"

#include "CFSBuilderBase.h"
#include "CUPSReaders.h"
#include "IUPSConnection.h"
#include "LibRuntime.h"
#include "TransportCodes.h"
#include "UPSConnectionException.h"

#include <pthread.h>

#include <chrono>
#include <regex>
#include <vector>

namespace kups {

namespace {
std::vector<std::regex> compile(std::initializer_list<const char *> patterns)
{
    std::vector<std::regex> result;
    for (const char *p : patterns)
        result.emplace_back(p, std::regex::ECMAScript);
    return result;
}

// The command tables are searched in the command text.
bool found(const std::vector<std::regex> &patterns, const std::string &command)
{
    for (const auto &re : patterns) {
        if (std::regex_search(command, re))
            return true;
    }
    return false;
}

const std::vector<std::regex> &fixedCmds()
{
    static const auto list = compile({"^CF$", "^CF[2-6]$", "^CFD$", "^FWV$", "^FWV2$", "^Ckd$",
                                      "^Ckds$", "^UN$", "^UDESC$", "^BWV$"});
    return list;
}

const std::vector<std::regex> &longTermCmds()
{
    static const auto list = compile({"TOT \\?", "UIR", "BRR", "TBN \\?"});
    return list;
}

const std::vector<std::regex> &nonCacheCmds()
{
    static const auto list = compile({"^DCTr$", "^RRTC$", "^SWS$", "^TRS$"});
    return list;
}

const char *const s_shortTermCmds[] = {"Q1"};

const char *const s_longTermReaders[] = {
    "BOOLBIT;CF,1,6|CMDUPDATE;V",
    "BOOLBIT;CF,4,2|CMDUPDATE;V2",
    "BOOLBIT;CF2,2,2|CMDUPDATE;V3",
    "BOOLBIT;CF3,4,0;CF4,4,0;CF5,4,1|CMDUPDATE;V4",
    "BOOLBIT;CF,3,4|CMDUPDATE;Lf ?",
    "BOOLBIT;CF,3,4|CMDUPDATE;Bl ?",
    "BOOLBIT;CF3,4,0;CF4,3,0|CMDUPDATE;TRS",
};

// A setting command (first pattern) makes the cached replies of the second stale.
struct ResolverPair
{
    std::regex setting;
    std::regex stale;
};

const std::vector<ResolverPair> &resolver()
{
    static const std::vector<ResolverPair> pairs = [] {
        const char *const texts[][2] = {
            {"^A[CR]$|^B[nf]$|^V[HL]$", "^V$"},
            {"^Af$|^An$", "^V2$"},
            {"^B[as]$|^CS[fn]$|^F[fn]$", "^V3$"},
            {"^AM[ab]$|^BLC[01]$|^BSM[01]$|^ECO[01]$|^PSWSD[01]$|^ULC[01]$", "^V4$"},
            {"^BLD[01][0-9][0-9]$", "^Bld \\?$"},
            {"^BRW.*$", "^BRR$"},
            {"^BST[0-3][0-9]$", "^Bst \\?$"},
            {"^BUT[0-9]{4}$", "^But \\?$"},
            {"^Db$", "^TBN \\?$"},
            {"^Ds$", "^TOT \\?$"},
            {"^DBS[0-9]{4}$", "^Dbs \\?$"},
            {"^DBU[0-9]{3}$", "^Dbu \\?$"},
            {"^DCSTART[01]$", "^Dcstart \\?$"},
            {"^DLOG$", "^UAS.*|^UOS.*|^DIC.*"},
            {"^DV$", "^Dv \\?$"},
            {"^FS[0-3]$", "^Fs \\?$"},
            {"^LAO[0-2]$", "^LAO \\?$"},
            {"^LDC[01]{4}$", "^LDC \\?$"},
            {"^LS[01]$", "^LS \\?$"},
            {"^MemW.*$", "^MemR$"},
            {"^MLT[0-9][0-9]$", "^Mlt \\?$"},
            {"^O[ABC]D.*$", "^OD \\?$"},
            {"^OF[ABC].*$", "^OF \\?$"},
            {"^O[abc][nf]$", "^OS \\?$"},
            {"^OUT.*$", "^Out \\?$"},
            {"^PLG[0-9][0-9]$", "^Plg \\?$"},
            {"^PSW[12].*$", "^PSNR$"},
            {"^RBD[0-9]{3}$", "^Rbd \\?$"},
            {"^RBV[01][0-9][0-9]$", "^Rbv \\?$"},
            {"^RMTS[01][01]$", "^RMTS \\?$"},
            {"^SS[1-3]$", "^Ss \\?$"},
            {"^TMW[0-9]{5}$", "^TMR$"},
            {"^TSS[12]$", "^Tss \\?$"},
            {"^UIW[0-9]{8}$", "^UIR$"},
            {"^ULW[0-9]{6}$", "^ULR$"},
            {"^YBW[0-9]{6}$", "^YBR$"},
            {"^SNE[0-9][0-9]$", "^Sne \\?$"},
            {"^D$", "^V[1-4]*$|^Bld \\?$|^BRR$|^But \\?$|^Dbs \\?$|^Dbu \\?$|^DIC.*|^Fs \\?$|"
                    "^LAO \\?$|^LDC \\?$|^LS \\?$|^Mlt \\?$|^OD \\?$|^OF \\?$|^OS \\?$|^Out \\?$|"
                    "^Plg \\?$|^Rbd \\?$|^Rbv \\?$|^RMTS \\?$|^Ss \\?$|^TMR$|^Tss \\?$|^UAS.*|"
                    "^UIR$|^UOS.*"},
        };
        std::vector<ResolverPair> result;
        for (const auto &t : texts)
            result.push_back({std::regex(t[0], std::regex::ECMAScript),
                              std::regex(t[1], std::regex::ECMAScript)});
        return result;
    }();
    return pairs;
}

void sleepMs(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
} // namespace

CLocalCacheGate::CLocalCacheGate(CacheGateTimings timings) : m_timings(std::move(timings))
{
    // Build the tables before any thread races to do so.
    fixedCmds();
    longTermCmds();
    nonCacheCmds();
    resolver();
}

CLocalCacheGate::~CLocalCacheGate()
{
    StopEngine();
}

uint64_t CLocalCacheGate::now() const
{
    return m_timings.clock ? m_timings.clock() : GetTickCount();
}

bool CLocalCacheGate::onEngineThread() const
{
    return m_engineId.load() == std::this_thread::get_id();
}

void CLocalCacheGate::setUPSConnection(IUPSConnection *connection)
{
    m_connection = connection;
}

void CLocalCacheGate::setCache(const char *command, const char *reply, _CACHE_TYPE kind)
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    CacheEntry &entry = m_cache[command ? command : ""];
    entry.reply = reply ? reply : "";
    entry.deadline = 0;
    entry.kind = kind;
}

int CLocalCacheGate::cacheKind(const char *command)
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    const auto it = m_cache.find(command ? command : "");
    return it == m_cache.end() ? -1 : it->second.kind;
}

size_t CLocalCacheGate::queuedRequests()
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    return m_queue.size();
}

bool CLocalCacheGate::expired(const CacheEntry &entry) const
{
    return now() > entry.deadline || entry.deadline < m_resetMark.load();
}

bool CLocalCacheGate::servable(const CacheEntry &entry) const
{
    return entry.kind != CACHE_INVALID && entry.kind != CACHE_INITIAL &&
           (entry.kind != CACHE_TIMED || !expired(entry));
}

bool CLocalCacheGate::getCache(const char *command, std::string &reply)
{
    const std::string_view name = command ? command : "";
    {
        // The common case, a reply still valid: one look and one copy.
        std::lock_guard<std::mutex> lock(m_cacheLock);
        const auto it = m_cache.find(name);
        if (it != m_cache.end() && servable(it->second)) {
            reply = it->second.reply;
            return true;
        }
    }
    const std::string key(name);
    for (;;) {
        CacheEntry copy;
        bool present = false;
        {
            std::lock_guard<std::mutex> lock(m_cacheLock);
            const auto it = m_cache.find(key);
            if (it != m_cache.end()) {
                copy = it->second;
                present = true;
            }
        }
        if (!present)
            return writeCache(key.c_str(), reply, true);
        if (copy.kind == CACHE_INVALID || copy.kind == CACHE_INITIAL) {
            try {
                return writeCache(key.c_str(), reply, true);
            } catch (const UPSConnectionException &e) {
                if (e.code != GATE_COMMAND_REFUSED)
                    throw;
                // The UPS refuses it: keep the last (or preset) reply for good.
                std::lock_guard<std::mutex> lock(m_cacheLock);
                CacheEntry &entry = m_cache[key];
                entry = copy;
                entry.kind = CACHE_FIXED;
                copy.kind = CACHE_FIXED;
            }
        }
        if (servable(copy)) {
            reply = copy.reply;
            return true;
        }
        std::string ignored;
        writeCache(key.c_str(), ignored, false);
        {
            std::lock_guard<std::mutex> lock(m_cacheLock);
            CacheEntry &entry = m_cache[key];
            if (entry.deadline == copy.deadline) {
                entry.reply = copy.reply;
                entry.kind = CACHE_REFRESHING;
                reply = copy.reply;
                return true;
            }
        }
        // Another thread stored a newer reply meanwhile: look again.
    }
}

bool CLocalCacheGate::writeCache(const char *command, std::string &reply, bool wait)
{
    IUPSConnection *connection = m_connection.load();
    if (!connection || !connection->IsOpen())
        return false;
    // The engine's own readers may need a reply (a condition on an uncached word):
    // waiting for itself would stall the engine, so it exchanges the command directly.
    if (wait && onEngineThread())
        return sendCommand(command, reply);
    {
        std::lock_guard<std::mutex> lock(m_engineLock);
        startEngineLocked();
    }
    auto request = std::make_shared<_UPS_CMD_QUEUE>();
    request->command = command ? command : "";
    request->callerWaits = wait;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (wait)
            m_queue.push_front(request);
        else
            m_queue.push_back(request);
    }
    // A background refresh has no caller waiting for it (the reader already has
    // the cached reply), so it does not wake an idle engine: it goes out with
    // the next status poll, and a long-term read of the same command on the way
    // answers it without a second exchange. A waiting request is sent at once.
    if (!wait)
        return false;
    m_queueChanged.notify_one();

    const auto limit =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(uint64_t(m_timings.waitStepMs) * m_timings.waitSteps);
    std::unique_lock<std::mutex> lock(m_queueLock);
    if (!m_queueAnswered.wait_until(lock, limit,
                                    [&] { return request->status != _UPS_CMD_QUEUE::PENDING; })) {
        throw UPSConnectionException(GATE_NO_REPLY);
    }
    if (request->status != 0)
        throw UPSConnectionException(static_cast<int32_t>(request->status));
    reply = request->response;
    return true;
}

void CLocalCacheGate::completeRequests(const char *command, const std::string &reply,
                                       uint32_t status)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        for (const auto &request : m_queue) {
            if (!command || request->command == command) {
                request->status = status;
                request->response = reply;
            }
        }
    }
    m_queueAnswered.notify_all();
}

void CLocalCacheGate::UpdateCmds(const char *command, std::string &reply, unsigned int status)
{
    completeRequests(command, reply, status);
}

bool CLocalCacheGate::sendCommand(const char *command, std::string &reply)
{
    IUPSConnection *connection = m_connection.load();
    if (!connection)
        return false;
    const std::string key = command ? command : "";
    std::string text;
    const int code = connection->SendCommand(key.c_str(), text);
    if (code != 0)
        throw UPSConnectionException(code);
    const size_t cr = text.find('\r');
    if (cr != std::string::npos)
        text.erase(cr);

    const CommandRule rule = ruleFor(key);
    if (rule.resolver >= 0) {
        reply = text;
        // Only an accepted setting makes other replies stale; its own reply is not cached.
        if (text == "OK") {
            const std::regex &stale = resolver()[size_t(rule.resolver)].stale;
            std::lock_guard<std::mutex> lock(m_cacheLock);
            for (auto &entry : m_cache) {
                if (std::regex_search(entry.first, stale))
                    entry.second.kind = CACHE_INVALID;
            }
        }
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(m_cacheLock);
        CacheEntry &entry = m_cache[key];
        entry.reply = text;
        entry.deadline = now() + rule.lifetimeMs;
        entry.kind = rule.kind;
    }
    reply = text;
    return true;
}

CLocalCacheGate::CommandRule CLocalCacheGate::ruleFor(const std::string &command)
{
    {
        std::lock_guard<std::mutex> lock(m_rulesLock);
        const auto it = m_rules.find(command);
        if (it != m_rules.end())
            return it->second;
    }
    CommandRule rule;
    const auto &pairs = resolver();
    for (size_t i = 0; i < pairs.size() && rule.resolver < 0; ++i) {
        if (std::regex_search(command, pairs[i].setting))
            rule.resolver = int(i);
    }
    rule.lifetimeMs = m_timings.defaultLifetimeMs;
    if (found(longTermCmds(), command))
        rule.lifetimeMs = m_timings.longTermLifetimeMs;
    else if (found(nonCacheCmds(), command))
        rule.lifetimeMs = m_timings.shortLifetimeMs;
    rule.kind = found(fixedCmds(), command) ? CACHE_FIXED : CACHE_TIMED;
    // The library's commands are a small fixed set; raw commands from a client
    // are not, so past this size they are classified afresh each time.
    std::lock_guard<std::mutex> lock(m_rulesLock);
    if (m_rules.size() < 256)
        m_rules.emplace(command, rule);
    return rule;
}

void CLocalCacheGate::ResetCache()
{
    m_resetMark = now() + m_timings.resetMarginMs;
}

void CLocalCacheGate::StartEngine()
{
    std::lock_guard<std::mutex> lock(m_engineLock);
    startEngineLocked();
}

void CLocalCacheGate::startEngineLocked()
{
    if (m_engine.joinable())
        return;
    m_running.exchange(true);
    m_engineResult = 0;
    m_engine = std::thread([this] { ThreadGate(this); });
}

void CLocalCacheGate::StopEngine()
{
    std::lock_guard<std::mutex> lock(m_engineLock);
    {
        // Under the queue lock, so an engine about to wait sees the flag or the wake-up.
        std::lock_guard<std::mutex> queue(m_queueLock);
        m_running.exchange(false);
    }
    m_queueChanged.notify_all();
    if (m_engine.joinable())
        m_engine.join();
    m_engineId = std::thread::id();
}

unsigned int CLocalCacheGate::GetStatusUpdateTime() const
{
    return m_lastLongTermTick.load();
}

void CLocalCacheGate::EnablePolling(bool enable)
{
    m_pollingEnabled = enable;
}

int CLocalCacheGate::ThreadGate(void *gate)
{
    return static_cast<CLocalCacheGate *>(gate)->EngineThreadCallback();
}

int CLocalCacheGate::EngineThreadCallback()
{
    m_engineId = std::this_thread::get_id();
    // Named apart from the thread that started it, for ps and /proc.
#if defined(__linux__)
    pthread_setname_np(pthread_self(), "UPSEngine");
#endif
    std::vector<std::unique_ptr<CUPSReaders>> readers;
    for (const char *spec : s_longTermReaders) {
        if (!m_running.load())
            break;
        readers.emplace_back(CFSBuilderBase::createUPSReaders(this, spec));
    }

    std::shared_ptr<_UPS_CMD_QUEUE> last;
    int32_t failure = 0;
    try {
        while (m_running.load()) {
            const uint64_t t0 = now();
            if (m_pollingEnabled.load()) {
                for (const char *command : s_shortTermCmds) {
                    std::string text;
                    sendCommand(command, text);
                    UpdateCmds(command, text, 0);
                }
            }
            bool waited = false; // the cycle ended in a wait on the queue
            do {
                // Every other holder of the queue lock keeps it for a few
                // statements and never waits for the engine while holding it, so
                // waiting for the lock is brief and cannot deadlock; backing off
                // for a fixed pause instead would delay the next command.
                std::unique_lock<std::mutex> lock(m_queueLock);
                if (m_queue.empty()) {
                    // Nothing to send until the next status poll is due, unless a
                    // caller queues a request it waits for: that is sent at once.
                    // Waiting requests are queued at the front, so the front
                    // tells whether one is there.
                    const uint64_t elapsed = now() - t0;
                    if (elapsed < m_timings.cycleMs)
                        waited = !m_queueChanged.wait_for(
                            lock, std::chrono::milliseconds(m_timings.cycleMs - elapsed), [this] {
                                return (!m_queue.empty() && m_queue.front()->callerWaits) ||
                                       !m_running.load();
                            });
                    continue;
                }
                last = m_queue.front();
                m_queue.pop_front();
                const bool pending = last->status == _UPS_CMD_QUEUE::PENDING;
                const std::string command = last->command;
                lock.unlock();
                if (!pending)
                    continue;
                std::string response;
                try {
                    sendCommand(command.c_str(), response);
                    {
                        std::lock_guard<std::mutex> guard(m_queueLock);
                        last->response = response;
                        last->status = 0;
                    }
                    completeRequests(command.c_str(), response, 0);
                } catch (const UPSConnectionException &e) {
                    if (e.code != GATE_NO_REPLY && e.code != GATE_COMMAND_REFUSED)
                        throw;
                    {
                        std::lock_guard<std::mutex> guard(m_queueLock);
                        last->status = static_cast<uint32_t>(e.code);
                    }
                    completeRequests(command.c_str(), response, static_cast<uint32_t>(e.code));
                }
            } while (m_running.load() && now() - t0 < m_timings.cycleMs);

            const uint32_t tick = static_cast<uint32_t>(now());
            if (m_running.load() && m_pollingEnabled.load() &&
                tick - m_lastLongTermTick.load() >= m_timings.longTermIntervalMs) {
                for (const auto &reader : readers) {
                    if (reader->isAvailable())
                        reader->read();
                }
                m_lastLongTermTick = static_cast<uint32_t>(now());
            }
            // The pause lets a busy engine yield between cycles; one that has
            // just waited out its cycle has yielded already.
            if (!waited)
                sleepMs(1);
        }
    } catch (const UPSConnectionException &e) {
        failure = e.code;
    } catch (const std::exception &) {
        // Nothing may escape the thread; treat it like a platform failure of the exchange.
        failure = TRANSPORT_PLATFORM_EXCEPTION;
    }
    if (failure != 0) {
        // Recorded before the waiting callers are released, so a caller that
        // heard of the failure also sees why the engine stopped.
        m_engineResult = failure;
        if (IUPSConnection *connection = m_connection.load())
            connection->CloseConnection();
        if (last) {
            std::lock_guard<std::mutex> guard(m_queueLock);
            if (last->status == _UPS_CMD_QUEUE::PENDING)
                last->status = static_cast<uint32_t>(failure);
        }
        completeRequests(nullptr, std::string(), static_cast<uint32_t>(failure));
        return failure;
    }
    return 0;
}

} // namespace kups
