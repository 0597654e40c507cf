/*
 * Stands in for the cache between the library's readers and writers and a UPS, so that tests run
 * without a connection. A test fills the reply maps, runs the code, then compares the recorded
 * commands with what it expects. Commands are recorded before the outcome is decided, so failed
 * calls show up too. There is no locking, so a gate belongs to one thread.
 */
#pragma once

#include "ICacheGate.h"

#include <map>
#include <string>
#include <vector>

// A cache gate with scripted replies that records what it is asked.
class FakeCacheGate : public kups::ICacheGate
{
public:
    std::map<std::string, std::string> cached;       // getCache answers (absent: false)
    std::map<std::string, std::string> writeReplies; // writeCache answers (absent: "OK")
    std::map<std::string, std::string> sendReplies;  // sendCommand answers
    // When false, writeCache() and sendCommand() fail; getCache() keeps answering from its map.
    bool connected = true;
    std::vector<std::string> asked;                           // getCache commands in order
    std::vector<std::string> written;                         // writeCache commands in order
    std::vector<std::string> sent;                            // sendCommand commands
    std::vector<std::pair<std::string, std::string>> updates; // UpdateCmds (command, reply)

    void setUPSConnection(kups::IUPSConnection *) override {}
    void setCache(const char *command, const char *reply, kups::_CACHE_TYPE) override
    {
        // The reply goes into the same map that tests fill by hand, so a later getCache() returns
        // it. The cache type is dropped.
        cached[command] = reply;
    }
    bool getCache(const char *command, std::string &reply) override
    {
        asked.push_back(command);
        const auto it = cached.find(command);
        // On a miss the caller's reply string is left as it was.
        if (it == cached.end())
            return false;
        reply = it->second;
        return true;
    }
    bool writeCache(const char *command, std::string &reply, bool) override
    {
        written.push_back(command);
        if (!connected)
            return false;
        const auto it = writeReplies.find(command);
        reply = it == writeReplies.end() ? "OK" : it->second;
        return true;
    }
    void UpdateCmds(const char *command, std::string &reply, unsigned int) override
    {
        // A std::string must not be built from a null pointer, so a null command is recorded as
        // empty text.
        updates.emplace_back(command ? command : "", reply);
    }
    bool sendCommand(const char *command, std::string &reply) override
    {
        sent.push_back(command);
        if (!connected)
            return false;
        // A command without a script still succeeds, with an empty reply.
        reply = sendReplies[command];
        return true;
    }
    int resets = 0;
    void ResetCache() override { ++resets; }
    void StartEngine() override {}
    void StopEngine() override {}
    unsigned int GetStatusUpdateTime() const override { return 0; }
    void EnablePolling(bool) override {}
};
