#pragma once

#include <vector>

namespace Fifo {

// Receives what a NamedFifo reads. Every call comes from that pipe's reader
// thread; the observer must outlive the pipe's Stop or Term.
class FifoEventObserver
{
public:
    // The peer has announced itself.
    virtual void PipeConnected() = 0;
    // The peer has announced its departure, or the link was dropped.
    virtual void PipeClosed() = 0;
    virtual void RecvCustom(unsigned int first, unsigned int second) = 0;
    // data holds exactly the frame's bytes and is valid only during the call.
    virtual void RecvData(unsigned int id, const std::vector<char> &data) = 0;

protected:
    // Not owned by the pipe and never deleted through this interface.
    ~FifoEventObserver() = default;
};

} // namespace Fifo
