#pragma once

#include <QString>

#include <sys/types.h>

// A private X server for a test: Xvfb on a free display number that it picks
// itself (-displayfd), ended with the object.
class XvfbServer
{
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    // Starts the server and waits until it accepts clients.
    bool start(int timeoutMs = 15000);
    // ":N", or "" before a successful start.
    QString display() const;

private:
    pid_t pid = -1;
    int number = -1;
};
