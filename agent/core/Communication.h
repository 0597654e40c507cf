#pragma once

#include "Connector.h"

#include <QMutex>

#include <map>
#include <memory>

// The bus as the components see it. Calls are synchronous and run the
// receiver on the caller's thread; no bus lock is held while it runs.
class Communication : public Connector
{
public:
    Communication();
    ~Communication() override;

    int call(Address from, Address to, CommunicationData message,
             CommunicationData *reply) override;
    int connect(Address address, Receivable *receiver) override;
    int disconnect(Address address, Receivable *receiver) override;
    void setSniffer(AbstractSniffer *sniffer) override;
    bool switchReceiver(Address address, Receivable *receiver) override;
    bool rollbackReceiver(Address address) override;

private:
    std::map<Address, std::unique_ptr<Connector>> connectors;
    std::map<Address, Receivable *> receivers;
    std::map<Address, Receivable *> savedReceivers;
    AbstractSniffer *sniffer = nullptr;
    QMutex mutex;
};
