#pragma once

#include <QDialog>

class QTimer;
namespace Ui {
class ShutdownStartWarningDialog;
}

// Warns that a scheduled shutdown is about to start and counts the seconds
// down to it. It only informs: closing it hides it while the count goes on.
class ShutdownStartWarningDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 1000;

    explicit ShutdownStartWarningDialog(QWidget *parent = nullptr);
    ~ShutdownStartWarningDialog() override;

    void closeCoutDown();

    int secondsLeft() const { return count; }
    bool isCounting() const;

public slots:
    void startCountDown(int time);
    void showScreen();
    void countDown();
    void updateCount();

private slots:
    void on_closeButton_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::ShutdownStartWarningDialog *ui;
    int count = -1;
    QTimer *timer;
};
