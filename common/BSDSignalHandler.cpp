#include "BSDSignalHandler.h"

#include "BSDSignalCallBack.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sigProc {

// One pair per process: element 0 is written by the signal handler, element
// 1 is watched by the notifier.
int sigtermFds[2] = {-1, -1};

namespace {

void termSignalHandler(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: once nobody reads the pair any more, further signals
    // drop their byte instead of blocking inside the handler.
    (void)!::write(sigtermFds[0], &byte, sizeof(byte));
    errno = savedErrno;
}

void drain(int fd)
{
    char scratch[64];
    while (::read(fd, scratch, sizeof(scratch)) > 0) {
    }
}

} // namespace
} // namespace sigProc

BSDSignalHandler::BSDSignalHandler(BSDSignalCallBack *callback) : callback(callback)
{
    if (!callback)
        return;

    if (sigProc::sigtermFds[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sigProc::sigtermFds) != 0)
            qFatal("Couldn't create TERM socketpair");
        ::fcntl(sigProc::sigtermFds[0], F_SETFL, O_NONBLOCK);
        ::fcntl(sigProc::sigtermFds[1], F_SETFL, O_NONBLOCK);
    } else {
        // A signal that arrived while no bridge listened is not replayed to
        // this one.
        sigProc::drain(sigProc::sigtermFds[1]);
    }

    struct sigaction action = {};
    action.sa_handler = sigProc::termSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);

    notifier = new QSocketNotifier(sigProc::sigtermFds[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &BSDSignalHandler::slotHandleSigTerm,
            Qt::QueuedConnection);
}

BSDSignalHandler::~BSDSignalHandler()
{
    delete notifier;
}

void BSDSignalHandler::slotHandleSigTerm()
{
    // Marked before the call: the callback may run a local event loop, in
    // which further queued activations must not call it again.
    if (!callback || handled.exchange(true))
        return;
    if (notifier)
        notifier->setEnabled(false);
    // Read what is there so the notifier of a later bridge is not woken by
    // signals this one has already acted on.
    sigProc::drain(sigProc::sigtermFds[1]);
    callback->handleSigTerm();
}
