#pragma once

#include "FifoEventObserver.h"
#include "FifoFrameReader.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace Fifo {

// Connects two processes through a pair of FIFOs, one per direction, and
// carries small frames over them. The creator makes both FIFOs and outlives
// its peers; the other side opens them and may come and go. A reader thread
// parses incoming frames and reports them to the observer.
//
// Frames: see FifoFrameReader.
//
// Programs using this ignore SIGPIPE (ignoreBrokenPipeSignal()), so that a
// write to a vanished reader fails instead of ending the process.
class NamedFifo
{
public:
    static constexpr uint32_t kMagic = FifoFrameReader::kMagic;
    using FrameType = FifoFrameReader::FrameType;
    static constexpr FrameType FrameOpen = FifoFrameReader::FrameOpen;
    static constexpr FrameType FrameClose = FifoFrameReader::FrameClose;
    static constexpr FrameType FrameData = FifoFrameReader::FrameData;
    static constexpr FrameType FrameCustom = FifoFrameReader::FrameCustom;
    static constexpr std::size_t kHeaderSize = FifoFrameReader::kHeaderSize;
    static constexpr uint32_t kMaxDataLength = FifoFrameReader::kMaxDataLength;
    // How long a write may wait for a full pipe to drain before the link is
    // given up.
    static constexpr int kDefaultWriteTimeoutMs = 10000;

    enum State
    {
        StateNotInitialised = 0,
        StateReaderRunning = 1,
        StateInitialised = 2
    };

    explicit NamedFifo(int writeTimeoutMs = kDefaultWriteTimeoutMs);
    ~NamedFifo();
    NamedFifo(const NamedFifo &) = delete;
    NamedFifo &operator=(const NamedFifo &) = delete;

    // A creator makes both FIFOs with exactly the given mode and will read
    // first and write second; the other side reads second and writes first,
    // and only takes paths that exist. True when both paths were taken.
    bool Init(const std::string &first, const std::string &second, bool create, mode_t mode = 0600);
    // The side that does not create the pipes takes an exclusive lock on
    // the pipe it writes when it opens it, so that one peer at a time uses
    // the pair: a pipe hands each byte to one reader, and two peers would
    // tear each other's frames. Before Start.
    void setExclusive(bool exclusive) { this->exclusive = exclusive; }

    // Why the last Init or Start failed: the path it could not take, and the
    // errno of that failure (EWOULDBLOCK: another peer holds the lock).
    struct Failure
    {
        std::string path;
        int error = 0;
    };
    Failure lastFailure() const;

    // Opens the descriptors and starts the reader thread; only in state 2.
    bool Start(FifoEventObserver *observer);
    // Ends the reader thread (telling the peer) and forgets the observer.
    void Stop();
    // Stops, closes everything and, for a creator, removes both FIFOs.
    void Term();

    // Send a data frame or a custom frame. False when no peer link is open or
    // the frame could not be written whole (the link is then given up).
    bool WriteData(unsigned int id, const void *data, unsigned int length);
    bool Write(unsigned int first, unsigned int second);

    int getState() const { return state; }

    static bool makePipeFile(const std::string &path, mode_t mode);
    static bool makeDirForPath(const std::string &path);
    static bool isFileExists(const std::string &path);

private:
    bool openFDs();
    void closeFds();
    bool openHolder();
    void closeHolder();
    bool openWriter();
    void fail(const std::string &path, int error);
    void closeWriter(bool silent);
    void closeReader();
    void thread_entry();
    void listen_server();
    void readPipeData();
    void onOpenCmd();
    void onCloseCmd();
    void onPipeCloseDetect();
    void dropLink();
    void wakeReader();
    void drainWake();
    bool sendFrame(uint32_t type, uint32_t first, uint32_t second, const void *data,
                   uint32_t length);
    bool writeAll(const char *data, std::size_t size, int64_t deadlineMs);

    int holderFd = -1;
    int readerFd = -1;
    int writerFd = -1;
    bool creator = false;
    bool exclusive = false;
    Failure failure;
    mode_t pipeMode = 0600;
    std::string readPath;
    std::string writePath;
    std::atomic<FifoEventObserver *> observer{nullptr};
    mutable std::recursive_mutex lock;
    FifoFrameReader frames;
    std::vector<char> readBuffer;
    std::atomic<int> state{StateNotInitialised};
    std::atomic<bool> running{false};
    std::thread readerThread;
    // Wakes the reader thread at once when it is told to stop.
    int wakeFds[2] = {-1, -1};
    const int writeTimeoutMs;
};

} // namespace Fifo
