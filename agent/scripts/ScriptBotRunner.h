#pragma once

#include "ScriptSetting.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class TerminalBot;

// Builds and runs the bots of the script queue, one after the other, on the
// thread it lives on: reading the dialogue file, opening the local script and
// starting the terminal all touch the disk, which the thread that watches the
// UPS must never wait for. Each run is numbered by the queue; a run's work
// comes in pieces, each with a ticket, and drained() names the newest ticket
// taken, so the queue knows whether work it posted since is still to come.
class ScriptBotRunner : public QObject
{
    Q_OBJECT

public:
    explicit ScriptBotRunner(QObject *parent = nullptr);
    ~ScriptBotRunner() override;

    // Adds settings to the run: in front of the ones still to start, or
    // behind them. Work of a newer run replaces whatever is left of an
    // older one.
    void take(quint64 run, quint64 ticket, const QList<ScriptSetting> &settings, bool inFront);
    // Drops the run's settings and stops its bot; other runs are left alone.
    void stop(quint64 run);

signals:
    void error(quint64 run, const QString &text);
    void failed(quint64 run);
    void drained(quint64 run, quint64 ticket);

private:
    void execNext();
    void botFinished(bool success);
    void deleteBot();

    QList<ScriptSetting> m_settings;
    QSharedPointer<TerminalBot> m_bot;
    QMetaObject::Connection m_finishedConnection;
    QMetaObject::Connection m_errorConnection;
    // Counts the bots made; a notice of any bot but the current one is stale.
    quint64 m_botNumber = 0;
    quint64 m_run = 0;
    quint64 m_ticket = 0;
};
