#pragma once

#include "MacBotException.h"
#include "RemoteTerminalAccessor.h"

#include <QStringList>

// A terminal driven by the test: what it "prints" is fed in, what it is sent
// is recorded, and it can refuse to open, refuse writes or end in failure.
class FakeTerminal : public RemoteTerminalAccessor
{
    Q_OBJECT

public:
    QStringList written;
    int opens = 0;
    int closes = 0;
    int refuseOpenFrom = 0; // the n-th open (1-based) and later throw; 0 never
    int failWrites = 0;     // that many next writes fail
    bool failedEnd = false;
    bool isOpen = false;

    bool endedInFailure() const override { return failedEnd; }

    void feed(const QString &text)
    {
        pending += text;
        emit readyRead();
    }
    void end()
    {
        isOpen = false;
        emit closed(0);
    }
    QString sent() const { return written.join(QString()); }

public slots:
    void open(const ScriptShutdownParams &) override
    {
        ++opens;
        if (refuseOpenFrom > 0 && opens >= refuseOpenFrom)
            throw MacBotException("TerminalBotError : SSH client could not start.");
        isOpen = true;
    }
    void close() override
    {
        ++closes;
        if (isOpen)
            end();
    }
    qint64 write(const QString &text) override
    {
        if (failWrites > 0) {
            --failWrites;
            return -1;
        }
        written << text;
        return text.size();
    }
    QString read() override
    {
        const QString text = pending;
        pending.clear();
        return text;
    }
    bool setHostCharCode(const QString &) override { return true; }
    bool waitForFinished(int) override { return true; }

private:
    QString pending;
};
