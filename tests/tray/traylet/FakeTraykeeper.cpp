/*
 * Plays the daemon's end of the tray link over one NamedFifo, which start() has to set up first.
 * Messages go out through the send methods; what comes in reaches RecvCustom() and RecvData(),
 * which record it under the lock, and customs() and syncRequests() hand the test copies. A pause
 * or resume request is also answered from RecvData(), in the way last set with setAnswer().
 */
#include "FakeTraykeeper.h"

#include "TrayConstants.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

FakeTraykeeper::FakeTraykeeper() = default;

FakeTraykeeper::~FakeTraykeeper()
{
    fifo.Term();
}

bool FakeTraykeeper::start()
{
    return fifo.Init(TRAYKEEPER_PIPE_IN().toStdString(), TRAYKEEPER_PIPE_OUT().toStdString(),
                     true) &&
           fifo.Start(this);
}

bool FakeTraykeeper::sendCustom(uint32_t id, uint32_t value)
{
    return fifo.Write(id, value);
}

bool FakeTraykeeper::sendPair(uint32_t id, uint32_t first, uint32_t second)
{
    // The first word is the payload's own size in bytes, 3 * 4 = 12.
    const uint32_t words[3] = {12, first, second};
    return sendData(id, QByteArray(reinterpret_cast<const char *>(words), sizeof(words)));
}

bool FakeTraykeeper::sendData(uint32_t id, const QByteArray &payload)
{
    return fifo.WriteData(id, payload.constData(), unsigned(payload.size()));
}

bool FakeTraykeeper::sendRawDataHeader(uint32_t id, uint32_t length)
{
    // Without O_NONBLOCK the open would block until the pipe has a reader; with it the open fails
    // at once.
    const int fd = ::open(TRAYKEEPER_PIPE_OUT().toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Four words, 16 bytes: small enough for the pipe to take in one piece, so they cannot mix
    // with another frame.
    const uint32_t header[4] = {Fifo::NamedFifo::kMagic, Fifo::NamedFifo::FrameData, length, id};
    const bool written = ::write(fd, header, sizeof(header)) == ssize_t(sizeof(header));
    ::close(fd);
    return written;
}

QList<QPair<uint32_t, uint32_t>> FakeTraykeeper::customs() const
{
    std::lock_guard<std::mutex> guard(lock);
    return receivedCustoms;
}

QList<FakeTraykeeper::SyncRequest> FakeTraykeeper::syncRequests() const
{
    std::lock_guard<std::mutex> guard(lock);
    return receivedSync;
}

void FakeTraykeeper::answerLate(uint32_t cookie, uint32_t result)
{
    sendPair(13, cookie, result);
}

void FakeTraykeeper::RecvCustom(unsigned int id, unsigned int value)
{
    std::lock_guard<std::mutex> guard(lock);
    receivedCustoms.append({id, value});
}

void FakeTraykeeper::RecvData(unsigned int id, const std::vector<char> &data)
{
    // Three words are copied out below, so a shorter payload is dropped.
    if (id != 4 || data.size() < 12)
        return;
    SyncRequest request;
    std::memcpy(&request.size, data.data(), 4);
    std::memcpy(&request.cookie, data.data() + 4, 4);
    std::memcpy(&request.wait, data.data() + 8, 4);
    {
        // Recorded before the answer goes out, so a test that sees the answer also finds the
        // request.
        std::lock_guard<std::mutex> guard(lock);
        receivedSync.append(request);
    }
    // Answered on the reader thread, as the daemon does.
    switch (nextAnswer.load()) {
    case AnswerAccept:
        sendPair(13, request.cookie, 1);
        break;
    case AnswerRefuse:
        sendPair(13, request.cookie, 0);
        break;
    case AnswerOtherCookie:
        sendPair(13, request.cookie + 1, 1);
        break;
    case AnswerSilent:
        break;
    }
}
