#pragma once

#include <QObject>
#include <QString>

class ScriptShutdownParams;

// A terminal that a shutdown dialogue talks to: it is opened with the
// script's user and password values, prints text, takes text and ends.
class RemoteTerminalAccessor : public QObject
{
    Q_OBJECT

public:
    explicit RemoteTerminalAccessor(QObject *parent = nullptr);
    ~RemoteTerminalAccessor() override;

    // Whether the terminal's end means the run failed: it never started, or
    // a local script ended with a non-zero code or crashed. The engine asks
    // after closed().
    virtual bool endedInFailure() const = 0;

signals:
    void opened();
    void closed(int returnCode);
    void error(const QString &msg);
    void readyRead();

public slots:
    // Throws MacBotException when the terminal cannot be started or its
    // settings are refused; nothing runs then.
    virtual void open(const ScriptShutdownParams &params) = 0;
    virtual void close() = 0;
    virtual qint64 write(const QString &text) = 0;
    virtual QString read() = 0;
    virtual bool setHostCharCode(const QString &name) = 0;
    virtual bool waitForFinished(int msecs) = 0;
};
