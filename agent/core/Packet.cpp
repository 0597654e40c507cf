/*
 * Wraps bus messages in an address frame on the way out and unwraps them on the way in. A call
 * from A to B with text X travels as "(A,B)X"; receive strips the frame, passes X to the receiver
 * registered for B and returns "(B,A)" plus its answer. Back in call, that swapped pair must match
 * before the bare answer reaches the caller.
 */
#include "Packet.h"

#include "BusCaller.h"
#include "BusFrame.h"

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
    // A failed call returns before reply is read, so the sniffer sees no return for it.
    if (result < 0)
        return result;
    // reply is dereferenced from here on, so callers must pass a real object.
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
    LocalConnection *connection = registry.add(address, receiver, sniffer);
    return connection ? connection->connect(address, this) : BUS_ERROR;
}

int Packet::disconnect(Address address, Receivable *receiver)
{
    return registry.remove(address, receiver, this);
}

// Takes effect for later calls and connects; nothing is forwarded to connections already
// registered.
void Packet::setSniffer(AbstractSniffer *newSniffer)
{
    sniffer = newSniffer;
}

bool Packet::switchReceiver(Address address, Receivable *receiver)
{
    return registry.switchReceiver(address, receiver);
}

bool Packet::rollbackReceiver(Address address)
{
    return registry.rollbackReceiver(address);
}

CommunicationData Packet::receive(CommunicationData message)
{
    std::string from, to, rest;
    if (!BusFrame::takeAddresses(message.getMessage(), &from, &to, &rest))
        return CommunicationData();
    Receivable *receiver = registry.receiverFor(Address(to));
    if (receiver == nullptr)
        return CommunicationData();
    // Lives until the return, so it spans the receiver's whole run.
    const BusCaller::Scope caller(from);
    const CommunicationData answer = receiver->receive(CommunicationData(rest));
    return CommunicationData("(" + to + "," + from + ")" + answer.getMessage());
}
