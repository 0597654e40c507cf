#pragma once

#include "BusTestComponents.h"
#include "Connector.h"
#include "Receivable.h"

#include <QStringList>

#include <functional>
#include <string>

// A bus component for tests that records every message reaching it and answers
// each with the text its script gives.
class RecordingPeer : public Receivable
{
public:
    using Answer = std::function<std::string(const std::string &)>;

    RecordingPeer(Connector *bus, const std::string &name, Answer answer)
        : bus(bus), address(busAddress(name)), answer(std::move(answer))
    {
        bus->connect(address, this);
    }
    ~RecordingPeer() override { bus->disconnect(address, this); }
    RecordingPeer(const RecordingPeer &) = delete;
    RecordingPeer &operator=(const RecordingPeer &) = delete;

    CommunicationData receive(CommunicationData message) override
    {
        received << QString::fromStdString(message.getMessage());
        return CommunicationData(answer(message.getMessage()));
    }

    Connector *bus;
    Address address;
    Answer answer;
    QStringList received;
};
