#pragma once

#include <QObject>
#include <QString>

class QTimer;

// Checks on its own thread whether a process of the agent's name runs, once
// a check interval after the previous check has ended, so slow checks never
// pile up.
class SentrelMonitoring : public QObject
{
    Q_OBJECT
public:
    SentrelMonitoring(QString name, int intervalMs, int checkWaitMs, QObject *parent = nullptr);

    // 1 when a process of the user this program runs as has exactly the
    // name, 0 otherwise (also when pgrep is missing or does not answer).
    int getServiceState();

public slots:
    void start();
    void stop();
    void runCheck();

signals:
    void signalGetStatus(int state);

private:
    const QString processName;
    const int intervalMs;
    const int checkWaitMs;
    QTimer *checkTimer = nullptr;
    bool stopped = false;
};
