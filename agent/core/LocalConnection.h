#pragma once

#include "Connector.h"

#include <QMutex>

#include <map>

// The lowest bus layer: one process-wide table from address to receiver.
class LocalConnection : public Connector
{
public:
    explicit LocalConnection(AbstractSniffer *sniffer = nullptr) : sniffer(sniffer) {}
    ~LocalConnection() override = default;

    int call(Address from, Address to, CommunicationData message,
             CommunicationData *reply) override;
    int connect(Address address, Receivable *receiver) override;
    int disconnect(Address address, Receivable *receiver) override;
    void setSniffer(AbstractSniffer *sniffer) override;
    bool switchReceiver(Address address, Receivable *receiver) override;
    bool rollbackReceiver(Address address) override;

    // Whether any bus object of this process has a receiver at address.
    static bool isRegistered(const Address &address);

private:
    AbstractSniffer *sniffer = nullptr;
    std::map<Address, Receivable *> savedReceivers;

    static std::map<Address, Receivable *> m_ReceiverTable;
    static QMutex m_Lock;
};
