// upssim [--times] [--stdin] SCENARIO-FILE
//
// A simulated UPS on the master side of a pseudo-terminal. The first line on
// standard output is the path of the slave side, which a serial transport opens
// like a serial port. Further lines report what the UPS does (see README.md);
// with --times each starts with its wall-clock time and every command received
// is reported too. With --stdin, "at" statements read from standard input are
// played too, timed from when they arrive. Ends on SIGTERM or SIGINT, or at the
// scenario's "end".

#include "CommandLineCheck.h"
#include "Scenario.h"
#include "UpsSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

namespace {
volatile std::sig_atomic_t s_stop = 0;
bool s_times = false;

void onSignal(int)
{
    s_stop = 1;
}

void printLine(const std::string &line)
{
    // Taken as the line is printed, which is within the loop pass that made
    // the change, so a reader can time the agent against the UPS's own instant.
    if (s_times) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
        std::fprintf(stdout, "%lld ", static_cast<long long>(ms));
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool writeAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Plays the complete "at" lines of what arrived on standard input; false
// once it has ended.
bool readStatements(int fd, std::string &pending, UpsSimulator &ups, double now)
{
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    if (n == 0)
        return false;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        Scenario::Event event;
        if (Scenario::parseEvent(line, event))
            ups.schedule(event, now);
        else if (line.find_first_not_of(" \t\r") != std::string::npos)
            std::fprintf(stderr, "upssim: standard input: cannot read \"%s\"\n", line.c_str());
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    CommandLineSyntax syntax;
    syntax.program = "upssim";
    syntax.usage = "usage: upssim [--times] [--stdin] SCENARIO-FILE";
    syntax.options = {{"--times", false, "time every line and report the commands received"},
                      {"--stdin", false, "also play \"at\" statements read from standard input"}};
    syntax.minArguments = 1;
    syntax.maxArguments = 1;
    const int status = checkCommandLine(syntax, argc, argv);
    if (status >= 0)
        return status;
    bool fromStdin = false;
    int arg = 1;
    for (; arg < argc - 1; ++arg) {
        if (std::strcmp(argv[arg], "--times") == 0)
            s_times = true;
        else if (std::strcmp(argv[arg], "--stdin") == 0)
            fromStdin = true;
        else
            break;
    }
    // The options come before the file.
    if (arg != argc - 1)
        return commandLineError(syntax, "the scenario file must come last");
    Scenario scenario;
    std::string error;
    if (!Scenario::load(argv[arg], scenario, error)) {
        std::fprintf(stderr, "upssim: %s\n", error.c_str());
        return 2;
    }

    int master = -1;
    int slave = -1;
    struct termios raw;
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B2400);
    ::cfsetospeed(&raw, B2400);
    if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
        std::perror("upssim: openpty");
        return 1;
    }
    // The slave stays open here too, so the master never reads end-of-file
    // while the transport closes and reopens the port.
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    std::puts(::ttyname(slave));
    std::fflush(stdout);

    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::signal(SIGPIPE, SIG_IGN);

    UpsSimulator ups(scenario);
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::string pending;
    std::string statements;
    // Replies held back, in the order of their commands.
    std::deque<std::pair<double, std::string>> held;
    auto sendDueReplies = [&](double now) {
        while (!held.empty() && held.front().first <= now) {
            writeAll(master, held.front().second + "\r");
            held.pop_front();
        }
    };
    while (!s_stop && !ups.ended()) {
        struct pollfd polled[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int ready = ::poll(polled, fromStdin ? 2 : 1, 50);
        if (ready > 0 && (polled[1].revents & (POLLIN | POLLHUP)))
            fromStdin = readStatements(STDIN_FILENO, statements, ups, seconds());
        const struct pollfd &p = polled[0];
        if (ready > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(master, buffer, sizeof(buffer));
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] == '\n')
                    continue;
                if (buffer[i] != '\r') {
                    pending += buffer[i];
                    continue;
                }
                const std::string command = pending;
                pending.clear();
                if (command.empty())
                    continue;
                const double now = seconds();
                if (auto reply = ups.answer(command, now)) {
                    double at = now + ups.replyHold();
                    if (!held.empty())
                        at = std::max(at, held.back().first);
                    held.emplace_back(at, *reply);
                    sendDueReplies(now);
                }
                // After the reply, so reporting never delays the UPS's answer.
                if (s_times)
                    printLine("COMMAND " + command);
            }
        }
        sendDueReplies(seconds());
        ups.advance(seconds());
        for (const std::string &line : ups.takeReports())
            printLine(line);
    }
    ::close(slave);
    ::close(master);
    return 0;
}
