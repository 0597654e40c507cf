#pragma once

#include "Connector.h"
#include "LayerReceivers.h"
#include "LocalConnection.h"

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
    // Handed to the temporaries of each call.
    AbstractSniffer *sniffer = nullptr;
    LayerReceivers<LocalConnection> registry;
};
