/*
 * Connects receivers to addresses and carries calls between them. For each connected address it
 * keeps the envelope that registered it and the receiver now in place, and changes both under one
 * mutex. A call does not use those envelopes: it makes one of its own for its duration.
 */
#include "Communication.h"

#include "Envelope.h"

Communication::Communication() = default;

Communication::~Communication()
{
    // Registrations left behind would keep dangling entries in the
    // process-wide table.
    for (auto &entry : connectors) {
        const auto receiver = receivers.find(entry.first);
        if (receiver != receivers.end())
            entry.second->disconnect(entry.first, receiver->second);
    }
}

int Communication::call(Address from, Address to, CommunicationData message,
                        CommunicationData *reply)
{
    // Copied out under the lock, which is free again during delivery, so a receiver can make calls
    // of its own while it handles the message.
    AbstractSniffer *current = nullptr;
    {
        QMutexLocker locker(&mutex);
        current = sniffer;
    }
    Envelope envelope(current);
    if (current)
        current->callbackCall("Communication", message.getMessage());
    const int result = envelope.call(from, to, message, reply);
    // With a sniffer set, reply must not be null, even when the call fails.
    if (current)
        current->callbackReturn("Communication", reply->getMessage());
    return result;
}

int Communication::connect(Address address, Receivable *receiver)
{
    QMutexLocker locker(&mutex);
    // An address holds one receiver; a second connect is refused and does not replace the first.
    if (receiver == nullptr || connectors.count(address) || receivers.count(address))
        return BUS_ERROR;
    auto envelope = std::make_unique<Envelope>();
    Envelope *raw = envelope.get();
    const int result = raw->connect(address, receiver);
    if (result != BUS_OK)
        return result; // e.g. a null receiver: nothing stays registered
    connectors[address] = std::move(envelope);
    receivers[address] = receiver;
    return result;
}

int Communication::disconnect(Address address, Receivable *receiver)
{
    QMutexLocker locker(&mutex);
    const auto connector = connectors.find(address);
    const auto current = receivers.find(address);
    // After a switch the substitute is the receiver in place, so disconnecting with the original
    // fails until the rollback.
    if (connector == connectors.end() || current == receivers.end() || current->second != receiver)
        return BUS_ERROR;
    const int result = connector->second->disconnect(address, receiver);
    connectors.erase(connector);
    receivers.erase(current);
    savedReceivers.erase(address);
    return result;
}

void Communication::setSniffer(AbstractSniffer *newSniffer)
{
    QMutexLocker locker(&mutex);
    // A call under way keeps the sniffer it started with, so the old one must outlive that call.
    sniffer = newSniffer;
}

bool Communication::switchReceiver(Address address, Receivable *receiver)
{
    QMutexLocker locker(&mutex);
    const auto current = receivers.find(address);
    // Only one switch at a time, or the saved original would be overwritten and lost.
    if (current == receivers.end() || savedReceivers.count(address))
        return false;
    connectors[address]->switchReceiver(address, receiver);
    savedReceivers[address] = current->second;
    current->second = receiver;
    return true;
}

bool Communication::rollbackReceiver(Address address)
{
    QMutexLocker locker(&mutex);
    const auto saved = savedReceivers.find(address);
    if (saved == savedReceivers.end() || !connectors.count(address))
        return false;
    connectors[address]->rollbackReceiver(address);
    receivers[address] = saved->second;
    savedReceivers.erase(saved);
    return true;
}
