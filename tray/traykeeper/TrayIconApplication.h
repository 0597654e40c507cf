#pragma once

#include "BSDSignalCallBack.h"
#include "FifoEventObserver.h"
#include "NamedFifo.h"
#include "SentrelCtrl.h"
#include "TrayAgentRecords.h"
#include "TrayPipeMessage.h"
#include "TraykeeperSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class BSDSignalHandler;
class TrayIconLocalSocketClient;
class TrayIconLocalSocketServer;
class TrayPipeAccess;
class TrayRequestQueue;

// The tray bridge daemon: relays the agent's notices to the tray icon over
// the pipe pair, and the tray icon's requests to the agent.
//
// Threads: the main thread serves the local server (the agent's notices, the
// stop request). The pipe's reader thread only hands the tray icon's
// requests to two request queues: one for state reports, one for pauses and
// resumes of the countdown, so that a slow report does not hold up a pause.
// Pipe messages are written from all of them under the pipe's own lock.
class TrayIconApplication : public QCoreApplication,
                            public BSDSignalCallBack,
                            public Fifo::FifoEventObserver
{
    Q_OBJECT
public:
    static constexpr const char *ARG_CMD_SPLIT_KEY = ",";
    // How long a stopping daemon lets a request to the agent finish.
    static constexpr int kQueueStopWaitMs = 3000;
    static constexpr int kOwnServerTimeoutMs = 600000;
    // Kinds of the report queue's requests: one of each waits at most.
    enum RequestKind
    {
        kStatusRequest = 0,
        kJobRequest = 1
    };

    TrayIconApplication(int &argc, char **argv);
    ~TrayIconApplication() override;

    // Offers the arguments to a running daemon; true when one answered.
    bool sendMessage();
    bool isStopMessage();
    // False when another daemon serves the name; nothing is created then.
    bool init();
    bool setSingleLocalSocket();
    bool start();

    void handleSigTerm() override;

    void PipeConnected() override;
    void PipeClosed() override;
    void RecvCustom(unsigned int id, unsigned int value) override;
    void RecvData(unsigned int id, const std::vector<char> &data) override;

    // Requests to the agent, each on its own connection.
    ups_status_info getUpsEvent();
    shutdown_pre_event_info getShutdownCountStatus();
    shutdown_count_change_info setShutdownCountStatus(shutdownWait wait, int timeoutMs);
    void getAgentStatus();

    int execShutdown(trayIconShutdownType type);

    // One pipe message each to the tray icon; false when none is connected.
    bool stub_acceptStop();
    bool stub_changeServiceStatus(int state);
    bool stub_getAgentStatus_shutdownPreEvtStart();
    bool stub_updateUPSStatus(int upsState);
    bool stub_updateShutdownCountInfo(int battery, int time);
    bool stub_updateShutdownCount_shutdownPreEventStart(int type, int count);
    bool stub_updateShutdownCount_shutdownPreEventCancel();
    bool stub_setShutdownStart();
    bool stub_setShutdownComplete();
    bool stub_getAgentStatus_shutdownResume(int count);
    bool stub_getAgentStatus_shutdownPause(int count);
    bool stub_updateSchedule(int warnCount);
    bool stub_updateEvent(distribute_event_info info);
    bool stub_setShutdownStatusSyncResult(unsigned int cookie, int result);

    // The tray icon's requests, taken on the pipe's reader thread.
    void msg_getAgentSatus();
    void msg_serviceStart();
    void msg_serviceStop();
    void msg_setShutdownStatus_sync(unsigned int cookie, shutdownWait wait);

signals:
    void responseData(const QString &clientSocketKey, QVariant data, QVariantList list);

public slots:
    void acceptStop();
    void acceptData(const QString &clientSocketKey, QVariant cmd, QVariantList list);
    void changeServiceStatus(int state);
    void singleSocketFinished() {}

private:
    using NoticeHandler = void (TrayIconApplication::*)(const QString &command,
                                                        const QVariantMap &map);
    struct NoticeEntry
    {
        const char *command;
        NoticeHandler handler;
    };
    static const NoticeEntry kNotices[];

    void onRemainInfo(const QString &command, const QVariantMap &map);
    void onShutdownPreEvent(const QString &command, const QVariantMap &map);
    void onShutdownEvent(const QString &command, const QVariantMap &map);
    void onScheduleWarning(const QString &command, const QVariantMap &map);
    void onDistributeEvent(const QString &command, const QVariantMap &map);
    void onUpsStatus(const QString &command, const QVariantMap &map);
    void answerShutdownRequest(const QString &clientSocketKey, const QVariantMap &map);

    void updateShutdownCountInfo(ups_remain_info info);
    void updateShutdownCount(shutdown_pre_event_info info);
    void updateShutdown(shutdown_event_info info);
    void updateSchedule(schedule_warn_info info);
    void updateEvent(distribute_event_info info);
    void notifyUPSStatus(ups_notify_status_info info);

    // Runs a pause or resume taken at the time the timer was started.
    void answerShutdownStatusSync(unsigned int cookie, shutdownWait wait,
                                  const QElapsedTimer &received);
    // One request to the agent's tray server; false when no reply was read.
    bool askAgent(const QVariantMap &request, int timeoutMs, QVariantMap *reply);
    bool writeCustom(unsigned int id, unsigned int value);
    bool writePair(unsigned int id, uint32_t first, uint32_t second);
    bool writeRecord(unsigned int id, const std::vector<char> &record);

    TrayIconLocalSocketServer *localServer = nullptr;
    TrayIconLocalSocketClient *localClient = nullptr;
    QString ownServerName;
    SentrelCtrl sentrelCtrl;
    Fifo::NamedFifo fifo;
    // The tray's pipe is written from the main thread and from the report
    // queue; once the stop notice is out, nothing more is written.
    std::mutex trayWrites;
    bool stopNoticeWritten = false;
    BSDSignalHandler *signalHandler = nullptr;

    TraykeeperSettings settings;
    std::unique_ptr<TrayPipeAccess> pipeAccess;
    std::unique_ptr<TrayRequestQueue> reportQueue;
    std::unique_ptr<TrayRequestQueue> countdownQueue;
    std::atomic<bool> stopping{false};
    // Set once this process became the daemon: only the daemon unloads the
    // agent's job when it ends.
    bool initialised = false;
    // SIGTERM sends the stop request to the daemon's own server and waits
    // for it on the main thread.
    bool inSelfRequest = false;
    bool quitAfterSelfRequest = false;
};
