#pragma once

#include "Connector.h"
#include "LayerReceivers.h"
#include "Packet.h"

#include <QMutex>

#include <map>

// Numbers each call with a process-wide session and checks it on the reply.
class Envelope : public Connector, public Receivable
{
public:
    explicit Envelope(AbstractSniffer *sniffer = nullptr);
    ~Envelope() override;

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
    LayerReceivers<Packet> registry;

    static long long m_SessionID;
    static std::map<long long, Address> m_SessionAddressTable;
    static QMutex m_staticMutex;
};
