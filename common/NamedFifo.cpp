#include "NamedFifo.h"

#include "CurrentThreadName.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Fifo {

namespace {

constexpr mode_t kDirMode = 0755;
// Longest wait of the reader thread between checks of its running flag.
constexpr int kPollIntervalMs = 1000;

int64_t monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void closeDescriptor(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

NamedFifo::NamedFifo(int writeTimeoutMs) : writeTimeoutMs(writeTimeoutMs)
{
    if (::pipe2(wakeFds, O_NONBLOCK | O_CLOEXEC) != 0)
        wakeFds[0] = wakeFds[1] = -1;
}

NamedFifo::~NamedFifo()
{
    Term();
    Stop();
    closeDescriptor(wakeFds[0]);
    closeDescriptor(wakeFds[1]);
}

bool NamedFifo::isFileExists(const std::string &path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool NamedFifo::makeDirForPath(const std::string &path)
{
    struct stat st;
    for (std::size_t pos = path.find('/'); pos != std::string::npos;
         pos = path.find('/', pos + 1)) {
        const std::string dir = path.substr(0, pos);
        if (dir.empty() || ::stat(dir.c_str(), &st) == 0)
            continue;
        // chmod after mkdir: the mode is exact whatever the umask is.
        if (::mkdir(dir.c_str(), kDirMode) != 0 && errno != EEXIST)
            return false;
        ::chmod(dir.c_str(), kDirMode);
    }
    return true;
}

bool NamedFifo::makePipeFile(const std::string &path, mode_t mode)
{
    if (path.empty() || !makeDirForPath(path))
        return false;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0)
        ::unlink(path.c_str());
    return ::mkfifo(path.c_str(), mode) == 0 && ::chmod(path.c_str(), mode) == 0;
}

NamedFifo::Failure NamedFifo::lastFailure() const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return failure;
}

void NamedFifo::fail(const std::string &path, int error)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    failure = {path, error};
}

bool NamedFifo::Init(const std::string &first, const std::string &second, bool create, mode_t mode)
{
    readPath.clear();
    writePath.clear();
    fail(std::string(), 0);
    auto take = [this](const std::string &path, bool made, std::string &into) {
        if (made)
            into = path;
        else if (failure.path.empty())
            fail(path, errno);
    };
    if (create) {
        take(first, !first.empty() && makePipeFile(first, mode), readPath);
        take(second, !second.empty() && makePipeFile(second, mode), writePath);
    } else {
        take(second, isFileExists(second), readPath);
        take(first, isFileExists(first), writePath);
    }
    creator = create;
    pipeMode = mode;
    state = StateInitialised;
    return !readPath.empty() && !writePath.empty();
}

bool NamedFifo::Start(FifoEventObserver *newObserver)
{
    if (state != StateInitialised)
        return false;
    // A reader that ended by itself (its peer left) is joined before a new one.
    if (readerThread.joinable())
        readerThread.join();
    observer = newObserver;
    if (!openFDs())
        return false;
    drainWake();
    frames.reset();
    running = true;
    state = StateReaderRunning;
    readerThread = std::thread(&NamedFifo::thread_entry, this);
    return true;
}

void NamedFifo::Stop()
{
    running = false;
    wakeReader();
    if (readerThread.joinable() && readerThread.get_id() != std::this_thread::get_id())
        readerThread.join();
    observer = nullptr;
}

void NamedFifo::Term()
{
    if (readPath.empty() && writePath.empty())
        return;
    Stop();
    closeFds();
    if (creator) {
        ::unlink(writePath.c_str());
        ::unlink(readPath.c_str());
    }
    readPath.clear();
    writePath.clear();
    state = StateNotInitialised;
}

bool NamedFifo::WriteData(unsigned int id, const void *data, unsigned int length)
{
    // The peer would drop the link on such a frame; refuse it here instead.
    if (length > kMaxDataLength || (length > 0 && data == nullptr))
        return false;
    return sendFrame(FrameData, length, id, data, length);
}

bool NamedFifo::Write(unsigned int first, unsigned int second)
{
    return sendFrame(FrameCustom, first, second, nullptr, 0);
}

bool NamedFifo::sendFrame(uint32_t type, uint32_t first, uint32_t second, const void *data,
                          uint32_t length)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (writerFd < 0)
        return false;
    const uint32_t header[4] = {kMagic, type, first, second};
    const int64_t deadline = monotonicMs() + writeTimeoutMs;
    if (!writeAll(reinterpret_cast<const char *>(header), sizeof(header), deadline) ||
        (length > 0 && !writeAll(static_cast<const char *>(data), length, deadline))) {
        // The reader is gone or stopped reading. A frame cut short would
        // garble every later one, so the link is given up.
        closeWriter(true);
        return false;
    }
    return true;
}

bool NamedFifo::writeAll(const char *data, std::size_t size, int64_t deadlineMs)
{
    while (size > 0) {
        const ssize_t written = ::write(writerFd, data, size);
        if (written > 0) {
            data += written;
            size -= std::size_t(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN) {
            const int64_t left = deadlineMs - monotonicMs();
            if (left <= 0)
                return false;
            struct pollfd pfd = {writerFd, POLLOUT, 0};
            ::poll(&pfd, 1, int(left));
            continue;
        }
        return false;
    }
    return true;
}

bool NamedFifo::openFDs()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    fail(std::string(), 0);
    // A peer takes its writer first: the lock on it decides whether this
    // peer may use the pair at all, before it opens anything else.
    bool ok = creator || openWriter();
    if (ok) {
        ok = openHolder();
        if (!ok)
            fail(readPath, errno);
    }
    if (ok) {
        // The holder is a writer of our own, so this open does not wait for
        // a peer and the reader sees no end-of-file while none is there.
        readerFd = ::open(readPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ok = readerFd >= 0;
        if (!ok)
            fail(readPath, errno);
    }
    if (ok && !creator)
        ok = sendFrame(FrameOpen, 0, 0, nullptr, 0);
    if (!ok)
        closeFds();
    return ok;
}

void NamedFifo::closeFds()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    closeWriter(false);
    closeReader();
    closeHolder();
}

bool NamedFifo::openHolder()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (holderFd >= 0)
        return true;
    if (readPath.empty())
        return false;
    holderFd = ::open(readPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    return holderFd >= 0;
}

void NamedFifo::closeHolder()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    closeDescriptor(holderFd);
}

void NamedFifo::closeReader()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    closeDescriptor(readerFd);
}

bool NamedFifo::openWriter()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (writerFd >= 0)
        return true;
    if (writePath.empty())
        return false;
    // A reader of our own for the moment of the open, so that the
    // write-only open neither waits nor fails while the peer's reader is
    // not there yet.
    const int temporary = ::open(writePath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    writerFd = ::open(writePath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const int openError = errno;
    if (temporary >= 0)
        ::close(temporary);
    if (writerFd < 0) {
        fail(writePath, openError);
        return false;
    }
    if (!creator && exclusive && ::flock(writerFd, LOCK_EX | LOCK_NB) != 0) {
        fail(writePath, errno);
        closeDescriptor(writerFd);
        return false;
    }
    // The creator answers a peer's open with its own; a peer announces
    // itself once all of its side is open (openFDs).
    if (creator)
        sendFrame(FrameOpen, 0, 0, nullptr, 0);
    return true;
}

void NamedFifo::closeWriter(bool silent)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (writerFd < 0)
        return;
    if (!silent) {
        const uint32_t header[4] = {kMagic, FrameClose, 0, 0};
        writeAll(reinterpret_cast<const char *>(header), sizeof(header),
                 monotonicMs() + writeTimeoutMs);
    }
    closeDescriptor(writerFd);
}

void NamedFifo::thread_entry()
{
    setCurrentThreadName("NamedFifoReader");
    listen_server();
}

void NamedFifo::listen_server()
{
    while (running) {
        struct pollfd fds[2] = {{readerFd, POLLIN, 0}, {wakeFds[0], POLLIN, 0}};
        const int ready = ::poll(fds, wakeFds[0] >= 0 ? 2 : 1, kPollIntervalMs);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        if (fds[1].revents)
            drainWake();
        if (running && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            readPipeData();
    }
    closeFds();
    state = StateInitialised;
}

void NamedFifo::readPipeData()
{
    // Never read past the piece being collected, so each frame is parsed on
    // its own.
    readBuffer.resize(frames.missing());
    const ssize_t got = ::read(readerFd, readBuffer.data(), readBuffer.size());
    if (got <= 0) {
        if (got == 0)
            onPipeCloseDetect();
        return;
    }
    const FifoFrameReader::Frame frame = frames.take(readBuffer.data(), std::size_t(got));
    FifoEventObserver *const current = observer;
    switch (frame.kind) {
    case FifoFrameReader::Frame::Open:
        onOpenCmd();
        break;
    case FifoFrameReader::Frame::Close:
        onCloseCmd();
        break;
    case FifoFrameReader::Frame::Data:
        if (current)
            current->RecvData(frame.first, frame.data);
        break;
    case FifoFrameReader::Frame::Custom:
        if (current)
            current->RecvCustom(frame.first, frame.second);
        break;
    case FifoFrameReader::Frame::TooLong:
        dropLink();
        break;
    case FifoFrameReader::Frame::None:
        break;
    }
}

void NamedFifo::onOpenCmd()
{
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        // A peer that came back before we saw its predecessor's end-of-file
        // finds our writer still open: it still needs our open to connect.
        if (creator && writerFd >= 0)
            sendFrame(FrameOpen, 0, 0, nullptr, 0);
        else
            openWriter();
        closeHolder();
    }
    if (FifoEventObserver *current = observer)
        current->PipeConnected();
}

void NamedFifo::onCloseCmd()
{
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        closeWriter(true);
        closeHolder();
    }
    if (FifoEventObserver *current = observer)
        current->PipeClosed();
}

void NamedFifo::onPipeCloseDetect()
{
    if (!creator) {
        // The creator has gone; so has the link. One that said goodbye
        // (a close frame, which closed our writer) was reported then.
        running = false;
        bool silent = false;
        {
            std::lock_guard<std::recursive_mutex> guard(lock);
            silent = writerFd >= 0;
        }
        if (FifoEventObserver *current = observer; silent && current)
            current->PipeClosed();
        return;
    }
    // Every writer of our read FIFO has gone: wait for the next peer.
    std::lock_guard<std::recursive_mutex> guard(lock);
    closeWriter(true);
    openHolder();
    frames.reset();
}

void NamedFifo::dropLink()
{
    if (!creator) {
        // Ending the reader closes our side and tells the creator.
        running = false;
    } else {
        // Tell the peer to go, then make both FIFOs anew: whatever it still
        // writes goes into a pipe nobody reads, and the next peer finds fresh
        // ones.
        std::lock_guard<std::recursive_mutex> guard(lock);
        closeWriter(false);
        closeReader();
        closeHolder();
        bool ready =
            makePipeFile(readPath, pipeMode) && makePipeFile(writePath, pipeMode) && openHolder();
        if (ready) {
            readerFd = ::open(readPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ready = readerFd >= 0;
        }
        if (!ready)
            running = false;
    }
    frames.reset();
    if (FifoEventObserver *current = observer)
        current->PipeClosed();
}

void NamedFifo::wakeReader()
{
    if (wakeFds[1] >= 0) {
        const char byte = 1;
        (void)!::write(wakeFds[1], &byte, 1);
    }
}

void NamedFifo::drainWake()
{
    char scratch[64];
    while (wakeFds[0] >= 0 && ::read(wakeFds[0], scratch, sizeof(scratch)) > 0) {
    }
}

} // namespace Fifo
