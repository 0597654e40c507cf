#pragma once

#include "FifoEventObserver.h"
#include "NamedFifo.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// The creating side of the tray pipes, as Traykeeper is: makes the pipe pair
// under the data root, records what the tray icon sends and answers its
// pause and resume requests as told.
class FakeTraykeeper : public Fifo::FifoEventObserver
{
public:
    enum Answer
    {
        AnswerAccept,     // result 1 with the request's cookie
        AnswerRefuse,     // result 0 with the request's cookie
        AnswerSilent,     // no answer
        AnswerOtherCookie // result 1, but for another cookie
    };

    struct SyncRequest
    {
        uint32_t size = 0;
        uint32_t cookie = 0;
        uint32_t wait = 0;
    };

    FakeTraykeeper();
    ~FakeTraykeeper();

    bool start();
    bool connected() const { return isConnected; }
    bool closed() const { return wasClosed; }

    bool sendCustom(uint32_t id, uint32_t value);
    bool sendPair(uint32_t id, uint32_t first, uint32_t second);
    bool sendData(uint32_t id, const QByteArray &payload);
    // Writes a data frame header announcing length bytes straight into the
    // pipe, past the transport's own limit.
    bool sendRawDataHeader(uint32_t id, uint32_t length);

    void setAnswer(Answer answer) { nextAnswer = answer; }
    QList<QPair<uint32_t, uint32_t>> customs() const;
    QList<SyncRequest> syncRequests() const;
    // An answer sent on its own, e.g. after the request gave up.
    void answerLate(uint32_t cookie, uint32_t result);

    void PipeConnected() override { isConnected = true; }
    void PipeClosed() override { wasClosed = true; }
    void RecvCustom(unsigned int id, unsigned int value) override;
    void RecvData(unsigned int id, const std::vector<char> &data) override;

private:
    Fifo::NamedFifo fifo;
    mutable std::mutex lock;
    QList<QPair<uint32_t, uint32_t>> receivedCustoms;
    QList<SyncRequest> receivedSync;
    std::atomic<Answer> nextAnswer{AnswerAccept};
    std::atomic<bool> isConnected{false};
    std::atomic<bool> wasClosed{false};
};
