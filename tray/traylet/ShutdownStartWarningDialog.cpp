/*
 * Counts seconds down on a timer and shows the rest in a label, with the window's visibility kept
 * apart from the count. startCountDown() sets the count and starts the timer, each tick runs
 * countDown(), and closeCoutDown() ends both the timer and the display. The count is -1 before the
 * first start and after closeCoutDown().
 */
#include "ShutdownStartWarningDialog.h"

#include "ui_ShutdownStartWarningDialog.h"

#include <QCloseEvent>
#include <QTimer>

ShutdownStartWarningDialog::ShutdownStartWarningDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::ShutdownStartWarningDialog), timer(new QTimer(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("WarningStartSchedule"));
    setModal(false);
    raise();
    updateCount();
    timer->setInterval(kTickMs);
    connect(timer, &QTimer::timeout, this, &ShutdownStartWarningDialog::countDown);
}

ShutdownStartWarningDialog::~ShutdownStartWarningDialog()
{
    delete ui;
}

bool ShutdownStartWarningDialog::isCounting() const
{
    return timer->isActive();
}

void ShutdownStartWarningDialog::startCountDown(int time)
{
    count = time;
    // Starting an active timer restarts its interval, so a new call replaces a running count and
    // the first second is a full one.
    timer->start(kTickMs);
    updateCount();
    showScreen();
}

void ShutdownStartWarningDialog::showScreen()
{
    adjustSize();
    setFixedSize(sizeHint());
    if (isHidden())
        showNormal();
    else
        show();
    show();
    activateWindow();
}

void ShutdownStartWarningDialog::countDown()
{
    // Zero stays on display for one tick before the window goes: started with 2, the label shows
    // 2, 1 and 0, and the third tick closes it.
    if (count <= 0) {
        closeCoutDown();
        return;
    }
    --count;
    updateCount();
}

void ShutdownStartWarningDialog::updateCount()
{
    ui->label->setText(tr("ScheduleShutdownCountMessage").arg(count));
}

void ShutdownStartWarningDialog::closeCoutDown()
{
    timer->stop();
    hide();
    count = -1;
}

void ShutdownStartWarningDialog::on_closeButton_clicked()
{
    hide();
}

void ShutdownStartWarningDialog::closeEvent(QCloseEvent *event)
{
    hide();
    QDialog::closeEvent(event);
}
