/*
 * Frames each message with a session number on its way down and strips it on the way back, so that
 * a reply can be matched to its call. call() records session and target in a table shared by all
 * envelopes, sends the frame through a temporary Packet and removes the entry afterwards.
 * receive(), on the envelope that was connected, finds the target by session, runs the receiver
 * and puts the same number before its answer.
 */
#include "Envelope.h"

#include "BusFrame.h"

long long Envelope::m_SessionID = 0;
std::map<long long, Address> Envelope::m_SessionAddressTable;
QMutex Envelope::m_staticMutex;

Envelope::Envelope(AbstractSniffer *sniffer) : sniffer(sniffer) {}

Envelope::~Envelope() = default;

int Envelope::call(Address from, Address to, CommunicationData message, CommunicationData *reply)
{
    long long session = 0;
    {
        QMutexLocker locker(&m_staticMutex);
        const long long previous = m_SessionID;
        if (previous < -1)
            return BUS_ERROR; // the counter has wrapped
        session = previous + 1;
        m_SessionID = session;
    }
    // The first call has session 1, so "GET" travels as "(1)GET" and its reply must carry session
    // 1 too.
    const std::string framed = "(" + std::to_string(session) + ")" + message.getMessage();
    if (sniffer)
        sniffer->callbackCall("Envelope", framed);
    {
        QMutexLocker locker(&m_staticMutex);
        m_SessionAddressTable[session] = to;
    }
    // The lock is released before this call: receive() takes the same mutex, and on the caller's
    // thread it would wait for itself.
    Packet packet(sniffer);
    const int result = packet.call(from, to, CommunicationData(framed), reply);
    {
        // Comes before the result is checked, so a failed call leaves no entry behind.
        QMutexLocker locker(&m_staticMutex);
        m_SessionAddressTable.erase(session);
    }
    if (result < 0)
        return result;
    if (sniffer)
        sniffer->callbackReturn("Envelope", reply->getMessage());

    long long replySession = 0;
    std::string rest;
    if (!BusFrame::takeSession(reply->getMessage(), &replySession, &rest) ||
        replySession != session)
        return BUS_ERROR;
    *reply = CommunicationData(rest);
    return BUS_OK;
}

int Envelope::connect(Address address, Receivable *receiver)
{
    Packet *packet = registry.add(address, receiver, sniffer);
    return packet ? packet->connect(address, this) : BUS_ERROR;
}

int Envelope::disconnect(Address address, Receivable *receiver)
{
    return registry.remove(address, receiver, this);
}

void Envelope::setSniffer(AbstractSniffer *newSniffer)
{
    sniffer = newSniffer;
}

bool Envelope::switchReceiver(Address address, Receivable *receiver)
{
    return registry.switchReceiver(address, receiver);
}

bool Envelope::rollbackReceiver(Address address)
{
    return registry.rollbackReceiver(address);
}

CommunicationData Envelope::receive(CommunicationData message)
{
    long long session = 0;
    std::string rest;
    if (!BusFrame::takeSession(message.getMessage(), &session, &rest))
        return CommunicationData();
    Address target;
    {
        QMutexLocker locker(&m_staticMutex);
        const auto it = m_SessionAddressTable.find(session);
        if (it == m_SessionAddressTable.end())
            return CommunicationData();
        // Copied out so that the lock is not held while the receiver runs, which may make bus
        // calls of its own.
        target = it->second;
    }
    Receivable *receiver = registry.receiverFor(target);
    if (receiver == nullptr)
        return CommunicationData();
    const CommunicationData answer = receiver->receive(CommunicationData(rest));
    return CommunicationData("(" + std::to_string(session) + ")" + answer.getMessage());
}
