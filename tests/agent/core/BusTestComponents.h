#pragma once

#include "AddressBuilder.h"
#include "Connector.h"

#include <QElapsedTimer>
#include <QStringList>

#include <atomic>
#include <string>
#include <vector>

// Small stand-ins shared by the agent component tests.

inline Address busAddress(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

// Registers under a name and records what reaches it and when.
class RecordingComponent : public Receivable
{
public:
    RecordingComponent(Connector *bus, const std::string &name, std::string answer = "ACK")
        : bus(bus), address(busAddress(name)), answer(std::move(answer))
    {
        clock.start();
        bus->connect(address, this);
    }
    ~RecordingComponent() override { bus->disconnect(address, this); }

    CommunicationData receive(CommunicationData message) override
    {
        received << QString::fromStdString(message.getMessage());
        arrivals.push_back(clock.elapsed());
        return CommunicationData(answer);
    }

    Connector *bus;
    Address address;
    std::string answer;
    QStringList received;
    std::vector<qint64> arrivals; // ms since construction
    QElapsedTimer clock;
};

// A sniffer that keeps the frames of the lowest layer.
class FrameSniffer : public AbstractSniffer
{
public:
    void callbackCall(const std::string &layer, const std::string &text) override
    {
        if (layer == "LocalConnection")
            calls << QString::fromStdString(text);
    }
    void callbackReturn(const std::string &, const std::string &) override {}
    QStringList calls;
};

#include "MonotonicClock.h"

#include <QThread>

// A monotonic clock the test moves by hand (read from the tick threads).
class ManualClock : public MonotonicClock
{
public:
    long long nowMs() const override
    {
        reads.fetch_add(1);
        return now.load();
    }
    bool tracksRealTime() const override { return false; }
    void set(long long ms) { now.store(ms); }
    void advance(long long ms) { now.fetch_add(ms); }
    // Blocks the calling thread, without running its event loop, until the
    // tick thread has read the clock `count` more times (false after 5 s).
    bool waitForReads(int count) const
    {
        const long long target = reads.load() + count;
        QElapsedTimer deadline;
        deadline.start();
        while (reads.load() < target) {
            if (deadline.hasExpired(5000))
                return false;
            QThread::usleep(200);
        }
        return true;
    }

private:
    std::atomic<long long> now{1000000};
    mutable std::atomic<long long> reads{0};
};
