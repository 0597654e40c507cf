#pragma once

#include "FifoEventObserver.h"

#include <atomic>
#include <future>
#include <string>

// Takes the agent's answer off the askpass reply pipe: the first data frame
// with id 0 whose text lies inside its payload. Later answers, other frames
// and malformed payloads are ignored.
class MsgReceiver : public Fifo::FifoEventObserver
{
public:
    void PipeConnected() override {}
    void PipeClosed() override {}
    void RecvCustom(unsigned int, unsigned int) override {}
    void RecvData(unsigned int id, const std::vector<char> &payload) override;

    std::future<std::string> GetFuture() { return m_promise.get_future(); }

    // The password of an answer payload: 32-bit total length, 32-bit text
    // length n, n bytes. False when the text would run past the payload.
    static bool passwordOf(const std::vector<char> &payload, std::string *password);

private:
    std::promise<std::string> m_promise;
    std::atomic_bool m_answered{false};
};
