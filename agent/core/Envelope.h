#pragma once

#include "Connector.h"

#include <QMutex>

#include <map>
#include <memory>

class Packet;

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
    std::map<Address, std::unique_ptr<Packet>> connectors;
    std::map<Address, Receivable *> receivers;
    std::map<Address, Receivable *> savedReceivers;
    AbstractSniffer *sniffer = nullptr;
    QMutex mutex;

    static long long m_SessionID;
    static std::map<long long, Address> m_SessionAddressTable;
    static QMutex m_staticMutex;
};
