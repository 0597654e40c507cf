// The serial line's reassembly of a reply: a pseudo-terminal plays the UPS,
// answering the command with the input's bytes. A 0xFF byte is not sent but
// pauses the answer briefly (at most three times), so replies also arrive
// in pieces.

#include "CUPS_TermiosSerialConnection.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

int masterFd = -1;
int slaveFd = -1;
kups::CUPS_TermiosSerialConnection *port = nullptr;

// Reads what the line sends up to the command's CR.
bool awaitCommand()
{
    for (;;) {
        pollfd pfd = {masterFd, POLLIN, 0};
        if (::poll(&pfd, 1, 2000) <= 0)
            return false;
        char byte = 0;
        if (::read(masterFd, &byte, 1) != 1)
            return false;
        if (byte == '\r')
            return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char name[256] = {};
    if (::openpty(&masterFd, &slaveFd, name, nullptr, nullptr) != 0)
        std::abort();
    port = new kups::CUPS_TermiosSerialConnection;
    if (port->openSerialPort(name, 2400))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string answer(reinterpret_cast<const char *>(data), size);
    // A reply of nothing but CRs and pauses is a lost reply: the line then
    // waits five seconds, too long to fuzz.
    if (answer.find_first_not_of("\r\xff") == std::string::npos)
        return 0;
    ::tcflush(slaveFd, TCIOFLUSH);
    std::thread ups([&answer] {
        if (!awaitCommand())
            return;
        int pauses = 0;
        size_t from = 0;
        for (size_t at = 0; at <= answer.size(); ++at) {
            if (at < answer.size() && answer[at] != '\xff')
                continue;
            if (at > from && ::write(masterFd, answer.data() + from, at - from) < 0)
                return;
            from = at + 1;
            if (at < answer.size() && pauses++ < 3)
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    });
    std::string reply;
    port->sendCommand("Q1", reply);
    ups.join();
    if (reply.size() > 64 || reply.find('\r') != std::string::npos)
        std::abort();
    return 0;
}
