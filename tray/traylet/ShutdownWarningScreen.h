#pragma once

#include "TrayletStates.h"

#include <QWidget>

class ICommuClient;
class QTimer;
namespace Ui {
class ShutdownWarningScreen;
}

// The window shown while the agent counts down to a shutdown: the cause as
// title, battery level, remaining operating time, the seconds left, and
// Pause and Resume, which ask the agent through the client. Its own count
// only follows the agent's; the agent runs the shutdown.
class ShutdownWarningScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 1000;

    explicit ShutdownWarningScreen(ICommuClient *client, QWidget *parent = nullptr);
    ~ShutdownWarningScreen() override;

    void setScreenTitle(int type);
    void setCountDownPause(int count);

    int secondsLeft() const { return count; }
    bool isCounting() const;
    bool isShutdownStarted() const { return shutdownStarted; }

signals:
    void stopped();
    void resumed();

public slots:
    void startCountDown(int count);
    void stopCountDown();
    void countDown();
    void startShutdown();
    void closeScreen();
    void showScreen();
    void updateBattery(int battery);
    void updateOperationTime(int operationTime);
    void updateCount();

private slots:
    void on_stopButton_clicked();
    void on_resumeButton_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setButtons(bool counting);

    Ui::ShutdownWarningScreen *ui;
    int count = -1;
    QTimer *timer;
    bool shutdownStarted = false;
    ICommuClient *client;
};
