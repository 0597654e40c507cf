#pragma once

#include "Address.h"
#include "Connector.h"
#include "Receivable.h"

#include <QMutex>

#include <map>
#include <memory>

// The registrations one middle bus layer keeps: per address the receiver
// above it, the lower-layer object it owns, and a receiver saved by a switch.
template <typename Lower> class LayerReceivers
{
public:
    // Registers receiver under address and returns the new lower-layer object,
    // or null when the address is taken or the receiver is missing.
    Lower *add(const Address &address, Receivable *receiver, AbstractSniffer *sniffer)
    {
        QMutexLocker locker(&mutex);
        if (receiver == nullptr || receivers.count(address))
            return nullptr;
        auto owned = std::make_unique<Lower>(sniffer);
        Lower *lower = owned.get();
        lowers[address] = std::move(owned);
        receivers[address] = receiver;
        return lower;
    }

    // Removes the registration when receiver is the current one; self is what
    // this layer registered below itself.
    int remove(const Address &address, Receivable *receiver, Receivable *self)
    {
        QMutexLocker locker(&mutex);
        const auto it = receivers.find(address);
        if (it == receivers.end() || it->second != receiver)
            return Connector::BUS_ERROR;
        int result = Connector::BUS_ERROR;
        const auto lower = lowers.find(address);
        if (lower != lowers.end()) {
            result = lower->second->disconnect(address, self);
            lowers.erase(lower);
        }
        receivers.erase(it);
        return result;
    }

    bool switchReceiver(const Address &address, Receivable *receiver)
    {
        QMutexLocker locker(&mutex);
        const auto it = receivers.find(address);
        if (saved.count(address) || it == receivers.end())
            return false;
        saved[address] = it->second;
        it->second = receiver;
        return true;
    }

    bool rollbackReceiver(const Address &address)
    {
        QMutexLocker locker(&mutex);
        const auto it = saved.find(address);
        if (it == saved.end())
            return false;
        receivers[address] = it->second;
        saved.erase(it);
        return true;
    }

    Receivable *receiverFor(const Address &address)
    {
        QMutexLocker locker(&mutex);
        const auto it = receivers.find(address);
        return it == receivers.end() ? nullptr : it->second;
    }

private:
    std::map<Address, std::unique_ptr<Lower>> lowers;
    std::map<Address, Receivable *> receivers;
    std::map<Address, Receivable *> saved;
    QMutex mutex;
};
