/*
 * Shows a shutdown countdown with the battery and runtime figures, and lets the user pause or
 * resume it through the client. The timer and shutdownStarted together hold the state: counting
 * while the timer is active, paused while it is idle, and started once the count has run out,
 * which only closeScreen() resets. The button handlers change the screen only after the client has
 * accepted, whereas startCountDown() and setCountDownPause() set it without asking. Neither of
 * those two shows the window; showScreen() does.
 */
#include "ShutdownWarningScreen.h"

#include "ICommuClient.h"
#include "ui_ShutdownWarningScreen.h"

#include <QCloseEvent>
#include <QTimer>

namespace {

// A negative value stands for an unknown figure: -1 is shown as dashes, while 0 is shown as a real
// zero.
QString valueOrDashes(int value)
{
    return value < 0 ? QStringLiteral("---") : QString::number(value);
}

} // namespace

ShutdownWarningScreen::ShutdownWarningScreen(ICommuClient *client, QWidget *parent)
    : QWidget(parent), ui(new Ui::ShutdownWarningScreen), timer(new QTimer(this)), client(client)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowStaysOnTopHint);
    updateBattery(-1);
    updateOperationTime(-1);
    updateCount();
    raise();
    timer->setInterval(kTickMs);
    connect(timer, &QTimer::timeout, this, &ShutdownWarningScreen::countDown);
}

ShutdownWarningScreen::~ShutdownWarningScreen()
{
    closeScreen();
    delete ui;
}

bool ShutdownWarningScreen::isCounting() const
{
    return timer->isActive();
}

void ShutdownWarningScreen::setScreenTitle(int type)
{
    switch (type) {
    case SHUTDOWN_PRE_EVENT_AC_FAIL:
        setWindowTitle(tr("UPSACFail"));
        break;
    case SHUTDOWN_PRE_EVENT_COMMUNICATION_ERROR:
        setWindowTitle(tr("UPSCommunicationError"));
        break;
    default:
        setWindowTitle(QString());
        break;
    }
}

void ShutdownWarningScreen::setButtons(bool counting)
{
    ui->stopButton->setEnabled(counting);
    ui->resumeButton->setEnabled(!counting);
}

void ShutdownWarningScreen::startCountDown(int newCount)
{
    // Repeated calls during a running count are ignored, so they do not set it back. After a pause
    // the timer is idle, and the call starts again from the new count.
    if (shutdownStarted || timer->isActive())
        return;
    setButtons(true);
    count = newCount;
    timer->start(kTickMs);
    updateCount();
}

void ShutdownWarningScreen::setCountDownPause(int newCount)
{
    // Unlike startCountDown(), this also takes effect while counting, and the given count replaces
    // the one shown.
    timer->stop();
    setButtons(false);
    count = newCount;
    updateCount();
}

void ShutdownWarningScreen::stopCountDown()
{
    // Leaves the count, the label and the buttons as they are; setCountDownPause() is the call
    // that also enables resuming.
    timer->stop();
}

void ShutdownWarningScreen::countDown()
{
    // The ticks do not show zero: from 3 the label goes to 2 and 1, and the third tick starts the
    // shutdown display. A count of 1 or less gets there on the first tick.
    if (count >= 2) {
        --count;
        updateCount();
        return;
    }
    startShutdown();
}

void ShutdownWarningScreen::startShutdown()
{
    // This changes the screen only and sends nothing to the client. The flag keeps a late
    // startCountDown() or a button click from starting the timer again.
    shutdownStarted = true;
    timer->stop();
    ui->stopButton->setEnabled(false);
    ui->resumeButton->setEnabled(false);
    ui->shutdownCountLabel->setText(tr("RunShutdown"));
}

void ShutdownWarningScreen::closeScreen()
{
    timer->stop();
    hide();
    // Without this reset, one finished countdown would make startCountDown() ignore all later
    // ones.
    shutdownStarted = false;
    count = -1;
}

void ShutdownWarningScreen::showScreen()
{
    adjustSize();
    setFixedSize(sizeHint());
    if (isHidden())
        showNormal();
    else
        show();
    activateWindow();
}

void ShutdownWarningScreen::updateBattery(int battery)
{
    // The parts are filled in by a single arg() call, so a percent sign inside one of them is not
    // taken for a place marker.
    ui->remainingBatteryLabel->setText(
        QStringLiteral("%1 : %2 %3")
            .arg(tr("BatteryRemaining"), valueOrDashes(battery), QStringLiteral("%")));
}

void ShutdownWarningScreen::updateOperationTime(int operationTime)
{
    ui->remainingOperationTimeLabel->setText(
        QStringLiteral("%1 : %2 %3")
            .arg(tr("RuntimeRemaining"), valueOrDashes(operationTime), tr("sec")));
}

void ShutdownWarningScreen::updateCount()
{
    ui->shutdownCountLabel->setText(tr("ShutdownCountMessage").arg(count));
}

void ShutdownWarningScreen::on_stopButton_clicked()
{
    if (shutdownStarted || !timer->isActive())
        return;
    // The timer runs on unless the agent accepted, so a refused or timed-out pause does not show a
    // halt that did not happen.
    if (!client || !client->setShutdownCountStatus(TrayPipeMessage::SHUTDOWN_WAIT_PAUSE))
        return;
    timer->stop();
    setButtons(false);
    emit stopped();
}

void ShutdownWarningScreen::on_resumeButton_clicked()
{
    if (shutdownStarted || timer->isActive())
        return;
    if (!client || !client->setShutdownCountStatus(TrayPipeMessage::SHUTDOWN_WAIT_RESUME))
        return;
    // The count is left alone, so the display goes on where it paused: 5 becomes 4 one full tick
    // later.
    timer->start(kTickMs);
    setButtons(true);
    emit resumed();
}

void ShutdownWarningScreen::closeEvent(QCloseEvent *event)
{
    // Only closeScreen() takes the window away while a countdown is shown.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}
