#include "CUPS_TermiosSerialConnection.h"

#include "DataRoot.h"
#include "DeviceTableFile.h"
#include "TransportCodes.h"

#include <SerialPortRegistry.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

namespace kups {

namespace {
constexpr size_t StatusLineLength = 46; // the "Q1" reply of a UPS
constexpr int MaxReplyChars = 64;
constexpr int MaxNoisyDrains = 4; // counter value past which the line counts as noisy
constexpr int MaxPolls = 499;     // counter value past which a reply counts as lost
constexpr int MaxQuiet = 1;       // quiet polls past which a started reply is complete
constexpr auto DrainPause = std::chrono::milliseconds(300);
constexpr auto PollPause = std::chrono::milliseconds(10);
constexpr auto ReopenPause = std::chrono::milliseconds(500);

speed_t toSpeed(long baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    default:
        return B2400;
    }
}
} // namespace

CUPS_TermiosSerialConnection::~CUPS_TermiosSerialConnection()
{
    closeConnection();
}

void CUPS_TermiosSerialConnection::updateDeviceList()
{
    for (const std::string &path : vyxdev::SerialPortRegistry::portPaths(
             dataRootPath("/dev"), dataRootPath("/sys/class/tty")))
        deviceDic["COM:" + path] = path;
    for (const std::string &path : extraSerialPorts()) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
            deviceDic["COM:" + path] = path;
    }
}

std::map<std::string, std::string> CUPS_TermiosSerialConnection::deviceList() const
{
    return deviceDic;
}

int CUPS_TermiosSerialConnection::autoConnect()
{
    updateDeviceList();
    for (const auto &entry : deviceDic) {
        if (tryOpen(entry.second.c_str()) == TRANSPORT_OK) {
            currentDevice = entry.second;
            return TRANSPORT_OK;
        }
    }
    return TRANSPORT_NOT_OPEN;
}

int CUPS_TermiosSerialConnection::openConnection(const char *name)
{
    const auto it = deviceDic.find(name ? name : "");
    if (it == deviceDic.end())
        return TRANSPORT_NOT_OPEN;
    const std::string path = it->second;
    const int code = tryOpen(path.c_str());
    if (code != TRANSPORT_OK)
        return code == TRANSPORT_PORT_HELD ? code : TRANSPORT_NOT_OPEN;
    currentDevice = path;
    return TRANSPORT_OK;
}

int CUPS_TermiosSerialConnection::tryOpen(const char *path)
{
    if (!openSerialPort(path, 2400)) {
        std::string reply;
        if (sendCommand("Q1", reply) == TRANSPORT_OK && reply.size() == StatusLineLength)
            return TRANSPORT_OK;
        closeConnection();
    }
    if (isOpen())
        return TRANSPORT_OK;
    return lastOpenHeld ? TRANSPORT_PORT_HELD : TRANSPORT_NOT_OPEN;
}

std::optional<std::string> CUPS_TermiosSerialConnection::openSerialPort(const char *path, long baud)
{
    if (isOpen()) {
        closeConnection();
        std::this_thread::sleep_for(ReopenPause);
    }
    lastOpenHeld = false;
    // O_NOCTTY: a UPS line must never become the controlling terminal of the agent.
    serialFileDescriptor = ::open(path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (serialFileDescriptor == -1) {
        // Another program claimed the terminal with TIOCEXCL.
        lastOpenHeld = errno == EBUSY;
        return std::string("Error: couldn't open serial port");
    }
    // Claimed before anything else is done with it: the line of another
    // program keeps its settings, and no reply of the UPS goes to two readers.
    if (::flock(serialFileDescriptor, LOCK_EX | LOCK_NB) != 0) {
        lastOpenHeld = errno == EWOULDBLOCK;
        ::close(serialFileDescriptor);
        serialFileDescriptor = -1;
        return std::string("Error: serial port held by another program");
    }
    ::ioctl(serialFileDescriptor, TIOCEXCL);
    struct termios options;
    std::memset(&options, 0, sizeof(options));
    options.c_cflag = CS8 | CREAD | CLOCAL;
    options.c_cc[VMIN] = 0;
    options.c_cc[VTIME] = 0;
    cfsetispeed(&options, toSpeed(baud));
    cfsetospeed(&options, toSpeed(baud));
    if (::tcsetattr(serialFileDescriptor, TCSANOW, &options) != 0) {
        closeConnection();
        return std::string("Error: couldn't get serial attributes");
    }
    return std::nullopt;
}

int CUPS_TermiosSerialConnection::readSerialPortBuffer(char *buffer, int length)
{
    // As many characters per call as wait, never more than fit: what is left
    // stays on the line, as with reading one at a time.
    int stored = 0;
    while (stored < length) {
        const int wanted = length - stored;
        const ssize_t n = ::read(serialFileDescriptor, buffer + stored, size_t(wanted));
        if (n <= 0)
            break;
        lastReadEndedLine = buffer[stored + n - 1] == '\r';
        char *const end = std::remove(buffer + stored, buffer + stored + n, '\r');
        stored = int(end - buffer);
        if (n < wanted)
            break; // the line had no more
    }
    buffer[stored] = '\0';
    return stored;
}

int CUPS_TermiosSerialConnection::waitForInput(int steps, bool *silent)
{
    const auto start = std::chrono::steady_clock::now();
    const auto limit = start + steps * PollPause;
    struct pollfd line = {serialFileDescriptor, POLLIN, 0};
    const int timeoutMs =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(steps * PollPause).count());
    if (::poll(&line, 1, timeoutMs) > 0 && line.revents == POLLIN) {
        *silent = false;
        return int((std::chrono::steady_clock::now() - start) / PollPause);
    }
    // A time-out, a hang-up, an error or an interruption: the line counts as
    // silent for the whole wait, so a gone device still costs the full poll limit.
    std::this_thread::sleep_until(limit);
    *silent = true;
    return steps;
}

int CUPS_TermiosSerialConnection::sendCommand(const char *command, std::string &reply)
{
    const std::string line = std::string(command ? command : "") + "\r";
    char area[MaxReplyChars + 1] = {};
    std::lock_guard<std::mutex> lock(lock_);
    if (!isOpen())
        return TRANSPORT_NOT_OPEN;
    int counter = -1;
    try {
        while (readSerialPortBuffer(area, MaxReplyChars) > 0) {
            if (++counter > MaxNoisyDrains)
                return TRANSPORT_NO_REPLY;
            std::this_thread::sleep_for(DrainPause);
        }
        // What came in since the drain (the late answer of an earlier
        // command) must not begin this command's reply.
        ::tcflush(serialFileDescriptor, TCIFLUSH);
        if (::write(serialFileDescriptor, line.data(), line.size()) < 0)
            return TRANSPORT_NOT_OPEN;

        // Collecting polls the line every 10 ms: a reply is complete at 64
        // characters or once polls after its first character came back empty
        // more than MaxQuiet times; more than MaxPolls polls lose it.
        enum class Poll
        {
            GoOn,
            Complete,
            Lost
        };
        int total = 0;
        int quiet = 0;
        const auto account = [&](int n) {
            total += n;
            if (total >= MaxReplyChars)
                return Poll::Complete;
            if (n == 0 && total >= 1) {
                if (quiet > MaxQuiet)
                    return Poll::Complete;
                ++quiet;
            }
            return ++counter > MaxPolls ? Poll::Lost : Poll::GoOn;
        };
        // The last wait on the line saw nothing come. The poll right after the
        // write counts as such: a reply that is already there ends the first
        // wait at once, so reading before it would only cost a call.
        bool silent = true;
        for (;;) {
            // After a silent wait the line has nothing to read: that poll is
            // counted empty without asking the line again.
            const int n = silent ? 0 : readSerialPortBuffer(area + total, MaxReplyChars - total);
            silent = false;
            Poll outcome = account(n);
            if (outcome == Poll::GoOn) {
                if (n > 0 && !lastReadEndedLine) {
                    // A reply still arriving: its characters gather during the pause.
                    std::this_thread::sleep_for(PollPause);
                    continue;
                }
                // The line is quiet, or a reply ended with its CR: wait on the line
                // for the polls that could still end the exchange, counting the
                // pauses that passed without input as the empty polls they stand for.
                const int left = MaxPolls + 1 - counter;
                const int steps = total == 0 ? left : std::min(left, MaxQuiet + 2 - quiet);
                const int passed = std::min(waitForInput(steps, &silent), steps - 1);
                for (int i = 0; i < passed && outcome == Poll::GoOn; ++i)
                    outcome = account(0);
            }
            if (outcome == Poll::Complete)
                break;
            if (outcome == Poll::Lost)
                return TRANSPORT_NOT_OPEN;
        }
        reply.assign(area, static_cast<size_t>(total));
        return TRANSPORT_OK;
    } catch (const std::system_error &) {
        return TRANSPORT_PLATFORM_EXCEPTION;
    }
}

void CUPS_TermiosSerialConnection::closeConnection()
{
    if (serialFileDescriptor != -1) {
        // The terminal outlives this descriptor where another holds it open
        // (the far side of a pseudo-terminal): it must not stay exclusive.
        ::ioctl(serialFileDescriptor, TIOCNXCL);
        ::close(serialFileDescriptor);
        serialFileDescriptor = -1;
    }
}

} // namespace kups
