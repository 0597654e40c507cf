#pragma once

#include <QObject>

#include <atomic>

class BSDSignalCallBack;
class QSocketNotifier;

// Turns SIGTERM into one call of the callback's handleSigTerm() on the
// thread that owns this object: the signal handler only writes a byte to a
// socket pair, and a socket notifier in the event loop does the rest. Only
// the first SIGTERM is acted on. A null callback installs nothing, so SIGTERM
// keeps its default action. The signal disposition and the socket pair stay
// for the rest of the process.
class BSDSignalHandler : public QObject
{
    Q_OBJECT
public:
    explicit BSDSignalHandler(BSDSignalCallBack *callback);
    ~BSDSignalHandler() override;

public slots:
    void slotHandleSigTerm();

private:
    BSDSignalCallBack *callback = nullptr;
    QSocketNotifier *notifier = nullptr;
    std::atomic<bool> handled{false};
};
