#include "Packet.h"

#include "BusFrame.h"
#include "LocalConnection.h"

Packet::Packet(AbstractSniffer *sniffer) : sniffer(sniffer) {}

Packet::~Packet() = default;

int Packet::call(Address from, Address to, CommunicationData message, CommunicationData *reply)
{
    const std::string framed =
        "(" + from.toString() + "," + to.toString() + ")" + message.getMessage();
    if (sniffer)
        sniffer->callbackCall("Packet", framed);
    LocalConnection connection(sniffer);
    const int result = connection.call(from, to, CommunicationData(framed), reply);
    if (result < 0)
        return result;
    if (sniffer)
        sniffer->callbackReturn("Packet", reply->getMessage());

    std::string replyFrom, replyTo, rest;
    if (!BusFrame::takeAddresses(reply->getMessage(), &replyFrom, &replyTo, &rest) ||
        replyFrom != to.toString() || replyTo != from.toString())
        return BUS_ERROR;
    *reply = CommunicationData(rest);
    return BUS_OK;
}

int Packet::connect(Address address, Receivable *receiver)
{
    LocalConnection *connection = nullptr;
    {
        QMutexLocker locker(&mutex);
        if (receivers.count(address) || receiver == nullptr)
            return BUS_ERROR;
        auto owned = std::make_unique<LocalConnection>(sniffer);
        connection = owned.get();
        connectors[address] = std::move(owned);
        receivers[address] = receiver;
    }
    return connection->connect(address, this);
}

int Packet::disconnect(Address address, Receivable *receiver)
{
    QMutexLocker locker(&mutex);
    const auto it = receivers.find(address);
    if (it == receivers.end() || it->second != receiver)
        return BUS_ERROR;
    int result = BUS_ERROR;
    const auto connection = connectors.find(address);
    if (connection != connectors.end()) {
        result = connection->second->disconnect(address, this);
        connectors.erase(connection);
    }
    receivers.erase(it);
    return result;
}

void Packet::setSniffer(AbstractSniffer *newSniffer)
{
    QMutexLocker locker(&mutex);
    sniffer = newSniffer;
}

bool Packet::switchReceiver(Address address, Receivable *receiver)
{
    QMutexLocker locker(&mutex);
    const auto it = receivers.find(address);
    if (savedReceivers.count(address) || it == receivers.end())
        return false;
    savedReceivers[address] = it->second;
    it->second = receiver;
    return true;
}

bool Packet::rollbackReceiver(Address address)
{
    QMutexLocker locker(&mutex);
    const auto saved = savedReceivers.find(address);
    if (saved == savedReceivers.end())
        return false;
    receivers[address] = saved->second;
    savedReceivers.erase(saved);
    return true;
}

CommunicationData Packet::receive(CommunicationData message)
{
    std::string from, to, rest;
    if (!BusFrame::takeAddresses(message.getMessage(), &from, &to, &rest))
        return CommunicationData();
    Receivable *receiver = nullptr;
    {
        QMutexLocker locker(&mutex);
        const auto it = receivers.find(Address(to));
        if (it == receivers.end())
            return CommunicationData();
        receiver = it->second;
    }
    const CommunicationData answer = receiver->receive(CommunicationData(rest));
    return CommunicationData("(" + to + "," + from + ")" + answer.getMessage());
}
