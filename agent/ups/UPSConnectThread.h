#pragma once

#include <QMutex>
#include <QThread>

#include <set>
#include <string>
#include <vector>

// The outcome of the last opening run: handle (-1, all bits, when none), port, model.
struct OpenUpsResult
{
    void *handle;
    std::string port;
    std::string model;
};

// Tries the ports one after another on a thread of its own, identifies the UPS that
// answers and reports once per run with completeOpenUps. A UPS found about to stop
// its output gets the cancel order, unless the caller says that stop is its own
// order, still running. The outcome is written before the signal and read
// by the main thread after its queued delivery.
class UPSConnectThread : public QThread
{
    Q_OBJECT
public:
    explicit UPSConnectThread(QObject *parent = nullptr);

    // False while running or after a stop request; else copies the list and starts.
    // keepStopOrder: a stop the UPS is counting down to is this agent's own
    // order, which an opening must not take back.
    bool startOpenUps(const std::vector<std::string> &ports, bool keepStopOrder = false);
    void stopOpenUps();
    OpenUpsResult getOpenUpsResult() const;

signals:
    // result 0 a port opened, 2 none did or a stop came; opened 1 when the UPS also
    // answered the status; abnormal: the flag word, all bits set when not read.
    void completeOpenUps(int result, int opened, unsigned long abnormal);

protected:
    void run() override;

private:
    bool stopRequested() const;
    void openUps();
    std::string getIdentify(void *handle);
    // Logs a port another program holds, once until it is free again.
    void reportHeldPort(const std::string &port, bool held);

    std::vector<std::string> m_portList;
    mutable QMutex m_mutex;
    bool m_stopFlag = false;
    bool m_keepStopOrder = false;
    void *m_openHandle;
    std::string m_openPort;
    std::string m_openModel;
    std::set<std::string> m_heldPorts; // touched by the opening run only
};
