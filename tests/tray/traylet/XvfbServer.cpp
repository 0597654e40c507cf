/*
 * Runs Xvfb as a child process for the life of the object. start() forks, passes the child the
 * write end of a pipe and waits at the read end for the display number, from which display()
 * builds the name. The process id stays set when that wait fails, so the destructor still ends the
 * child and reaps it.
 */
#include "XvfbServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

XvfbServer::~XvfbServer()
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    // Up to 50 * 100 ms = 5 s to end by itself before SIGKILL.
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

bool XvfbServer::start(int timeoutMs)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        // The write end has no close-on-exec flag, so it stays open under this number in Xvfb.
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number and a line end once it is ready.
    std::string digits;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (digits.find('\n') == std::string::npos) {
        // Worked out anew each round, so that several short reads together keep to timeoutMs.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        struct pollfd pfd = {fds[0], POLLIN, 0};
        if (left <= 0 || ::poll(&pfd, 1, int(left)) <= 0)
            break;
        char buffer[16];
        const ssize_t got = ::read(fds[0], buffer, sizeof(buffer));
        // 0 means the child ended, for instance because Xvfb was not found: no writer is left.
        if (got <= 0)
            break;
        digits.append(buffer, std::size_t(got));
    }
    ::close(fds[0]);
    if (digits.find('\n') == std::string::npos)
        return false;
    // atoi() stops at the line end: "99\n" gives 99.
    number = std::atoi(digits.c_str());
    return true;
}

QString XvfbServer::display() const
{
    return number < 0 ? QString() : QStringLiteral(":%1").arg(number);
}
