#pragma once

#include "BSDSignalCallBack.h"
#include "FifoEventObserver.h"
#include "ICommuClient.h"
#include "ImportTranslation.h"
#include "NamedFifo.h"
#include "TrayIconView.h"

#include <QApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

class BSDSignalHandler;
class ShutdownStartWarningDialog;
class ShutdownWarningScreen;

// The tray icon program: talks to Traykeeper over the pipe pair that the
// daemon creates and drives the icon and the two windows from its messages.
// Every message is handled on the main thread in arrival order, except the
// answer to a pause or resume request, which the main thread waits for.
class TrayIconApplication : public QApplication,
                            public ICommuClient,
                            public BSDSignalCallBack,
                            public Fifo::FifoEventObserver
{
    Q_OBJECT

public:
    // Longest wait for Traykeeper's answer to a pause or resume request.
    static constexpr std::chrono::nanoseconds kSyncWait{3000000000LL};
    // How often an icon without a link to Traykeeper tries again.
    static constexpr int kReconnectMs = 2000;

    TrayIconApplication(int &argc, char **argv);
    ~TrayIconApplication() override;

    void init();
    void start();

    bool setShutdownCountStatus(shutdownWait wait) override;
    void handleSigTerm() override;

    void PipeConnected() override;
    void PipeClosed() override;
    void RecvCustom(unsigned int id, unsigned int value) override;
    void RecvData(unsigned int id, const std::vector<char> &payload) override;

    TrayIconView &view() { return trayIconView; }
    bool isLinked() const { return linked; }
    ShutdownWarningScreen *shutdownWarningScreen() const { return warningScreen; }
    ShutdownStartWarningDialog *scheduleWarningDialog() const { return scheduleDialog; }

signals:
    void recvCustomSignal();
    void recvDataSignal();

public slots:
    void slotsStartService();
    void slotsStopService();
    void slotRecvCustom();
    void slotRecvData();
    void changeServiceStatus(int state);

private:
    using CustomHandler = void (TrayIconApplication::*)(int value);
    using DataHandler = void (TrayIconApplication::*)(const std::vector<char> &payload);

    void loadTranslator();
    // Opens the pipe pair unless it is open; says why when it cannot, and
    // tries again later.
    void connectPipes();
    void linkLost();
    void stub_startService();
    void stub_stopService();
    void stub_getAgentStatus();
    bool stub_setShutdownStatusSync(shutdownWait wait);

    void RecvCustom_onMainThread(unsigned int id, unsigned int value);
    void RecvData_onMainThread(unsigned int id, const std::vector<char> &payload);

    void msg_changeServiceStatus(int state);
    void msg_updateUPSStatus(int upsState);
    void msg_shutdownPreEventCancel(int);
    void msg_setShutdownStart(int);
    void msg_setShutdownComplete(int);
    void msg_shutdownWaitEventResume(int count);
    void msg_shutdownWaitEventPause(int count);
    void msg_updateSchedule(int count);
    void msg_updateShutdownCountInfo(const std::vector<char> &payload);
    void msg_shutdownPreEventStart(const std::vector<char> &payload);
    void msg_updateEvent(const std::vector<char> &payload);
    void msg_setShutdownStatusSyncResult(uint32_t cookie, uint32_t result);

    static CustomHandler customHandler(unsigned int id);
    static DataHandler dataHandler(unsigned int id);

    ImportTranslation logResourceTranslator;
    ImportTranslation qtTranslator;
    ImportTranslation ownTranslator;
    TrayIconView trayIconView;
    ShutdownWarningScreen *warningScreen = nullptr;
    ShutdownStartWarningDialog *scheduleDialog = nullptr;
    std::recursive_mutex syncMutex;
    std::unordered_map<uint32_t, std::promise<uint32_t>> syncTable;
    std::atomic<uint32_t> cookieCounter{0};
    std::recursive_mutex queueMutex;
    std::queue<std::pair<uint32_t, uint32_t>> customQueue;
    std::queue<std::pair<uint32_t, std::vector<char>>> dataQueue;
    Fifo::NamedFifo fifo;
    QTimer reconnectTimer;
    bool linked = false;
    QString reportedProblem;
    BSDSignalHandler *signalHandler = nullptr;
};
