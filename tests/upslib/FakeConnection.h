/*
 * Plays the UPS end of a connection for tests that may use several threads. A test scripts replies
 * first, then lets the library call SendCommand() and reads the counters. To freeze an exchange
 * midway, call hold(), start the sender on another thread, wait until holding() is true, then call
 * release(). One mutex guards all the state.
 */
#pragma once

#include "CAbstructUPSConnection.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A scripted transport: replies and result codes per command, counts what it is
// sent, and can hold one command until released.
class FakeConnection : public kups::CAbstructUPSConnection
{
public:
    // A code other than 0 wins over the reply: SendCommand() then returns the code and leaves the
    // caller's string untouched.
    void script(const std::string &command, const std::string &reply, int code = 0)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_replies[command] = reply;
        m_codes[command] = code;
    }
    // One command is held at a time; a second call replaces the first.
    void hold(const std::string &command)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_held = command;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_held.clear();
        m_released.notify_all();
    }
    bool holding()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_holding;
    }
    // Every command sent, in order.
    std::vector<std::string> log()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_log;
    }
    int sends(const std::string &command)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_sends[command];
    }
    void setOpen(bool open)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_open = open;
    }
    int closes()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_closes;
    }

    int SendCommand(const char *command, std::string &reply) override
    {
        // A unique_lock is needed because the wait below must give up the mutex; otherwise
        // release() could not get in to end it.
        std::unique_lock<std::mutex> lock(m_lock);
        // Counted and logged before the hold, so a command that is still held already appears in
        // sends() and log().
        ++m_sends[command];
        m_log.push_back(command);
        if (m_held == command) {
            m_holding = true;
            // The condition is checked again after each wake-up, so a spurious one does not let
            // the command go.
            m_released.wait(lock, [&] { return m_held != command; });
            m_holding = false;
        }
        const auto code = m_codes.find(command);
        if (code != m_codes.end() && code->second != 0)
            return code->second;
        // A command without a script is answered with "NAK" and code 0, as a UPS that refuses it,
        // not as a failed transport.
        const auto it = m_replies.find(command);
        // Replies arrive with their carriage return and whatever follows it.
        reply = (it == m_replies.end() ? std::string("NAK") : it->second) + "\r\n";
        return 0;
    }
    bool IsOpen() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_open;
    }
    void CloseConnection() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The flag feeds IsOpen() alone; SendCommand() does not look at it.
        m_open = false;
        ++m_closes;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    std::map<std::string, std::string> m_replies;
    std::map<std::string, int> m_codes;
    std::map<std::string, int> m_sends;
    std::vector<std::string> m_log;
    std::string m_held;
    bool m_holding = false;
    bool m_open = true;
    int m_closes = 0;
};
