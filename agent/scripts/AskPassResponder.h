#pragma once

#include "FifoEventObserver.h"
#include "NamedFifo.h"

#include <string>
#include <vector>

// Answers the askpass helper, which ssh starts to ask for a password, with
// the password of the running script over a named-pipe pair. A custom frame
// (id 0) on the request pipe is answered with a data frame (id 0) whose
// payload is: the payload size n + 9 and n (both 32-bit, native order), the
// n UTF-8 bytes of the password and a 0 byte. Nothing else gets an answer.
// The pipes are owner-only and exist from Init to Term; the password is
// never logged.
class AskPassResponder : public Fifo::FifoEventObserver
{
public:
    AskPassResponder();
    ~AskPassResponder();
    AskPassResponder(const AskPassResponder &) = delete;
    AskPassResponder &operator=(const AskPassResponder &) = delete;

    // Creates both pipes anew (0600) and starts answering on the request
    // pipe. False when the pipes could not be made or opened.
    bool Init(const std::string &requestPath, const std::string &replyPath,
              const std::string &password);
    // Stops answering and removes both pipes; again does nothing.
    void Term();

    void PipeConnected() override;
    void PipeClosed() override;
    void RecvCustom(unsigned int id, unsigned int value) override;
    void RecvData(unsigned int id, const std::vector<char> &data) override;

    // The answer frame's payload for a password.
    static std::vector<char> passwordPayload(const std::string &password);

private:
    void forgetPassword();

    Fifo::NamedFifo fifo;
    std::string password;
};
