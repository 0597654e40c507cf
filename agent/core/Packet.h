#pragma once

#include "Connector.h"

#include <QMutex>

#include <map>
#include <memory>

class LocalConnection;

// Frames a message with "(from,to)" and checks the swapped frame on the reply.
class Packet : public Connector, public Receivable
{
public:
    explicit Packet(AbstractSniffer *sniffer = nullptr);
    ~Packet() override;

    int call(Address from, Address to, CommunicationData message,
             CommunicationData *reply) override;
    int connect(Address address, Receivable *receiver) override;
    int disconnect(Address address, Receivable *receiver) override;
    void setSniffer(AbstractSniffer *sniffer) override;
    bool switchReceiver(Address address, Receivable *receiver) override;
    bool rollbackReceiver(Address address) override;
    CommunicationData receive(CommunicationData message) override;

private:
    std::map<Address, Receivable *> receivers;
    std::map<Address, std::unique_ptr<LocalConnection>> connectors;
    std::map<Address, Receivable *> savedReceivers;
    AbstractSniffer *sniffer = nullptr;
    QMutex mutex;
};
