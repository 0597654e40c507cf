/*
 * Delivers bus calls directly: call looks the address up in a table shared by the whole process
 * and runs the receiver on the caller's thread. connect and disconnect maintain that table under
 * one static lock. The receivers saved by switchReceiver belong to the single object, so a
 * rollback has to go through the object that did the switch.
 */
#include "LocalConnection.h"

std::map<Address, Receivable *> LocalConnection::m_ReceiverTable;
QMutex LocalConnection::m_Lock;

int LocalConnection::call(Address, Address to, CommunicationData message, CommunicationData *reply)
{
    Receivable *receiver = nullptr;
    {
        // The lock ends with this block, before receive runs: a receiver may use the bus itself,
        // and the non-recursive mutex would then deadlock.
        QMutexLocker locker(&m_Lock);
        if (sniffer)
            sniffer->callbackCall("LocalConnection", message.getMessage());
        const auto it = m_ReceiverTable.find(to);
        if (it == m_ReceiverTable.end())
            return BUS_ERROR;
        receiver = it->second;
    }
    *reply = receiver->receive(message);
    if (sniffer)
        sniffer->callbackReturn("LocalConnection", reply->getMessage());
    return BUS_OK;
}

int LocalConnection::connect(Address address, Receivable *receiver)
{
    QMutexLocker locker(&m_Lock);
    if (m_ReceiverTable.count(address))
        return BUS_ERROR;
    m_ReceiverTable[address] = receiver;
    return BUS_OK;
}

int LocalConnection::disconnect(Address address, Receivable *receiver)
{
    QMutexLocker locker(&m_Lock);
    const auto it = m_ReceiverTable.find(address);
    // While an address is switched, the table holds the substitute, so the original receiver gets
    // BUS_ERROR here.
    if (it == m_ReceiverTable.end() || it->second != receiver)
        return BUS_ERROR;
    m_ReceiverTable.erase(it);
    return BUS_OK;
}

void LocalConnection::setSniffer(AbstractSniffer *newSniffer)
{
    QMutexLocker locker(&m_Lock);
    sniffer = newSniffer;
}

bool LocalConnection::switchReceiver(Address address, Receivable *receiver)
{
    QMutexLocker locker(&m_Lock);
    const auto it = m_ReceiverTable.find(address);
    // A second switch before the rollback is refused, as it would overwrite the saved original.
    if (savedReceivers.count(address) || it == m_ReceiverTable.end())
        return false;
    savedReceivers[address] = it->second;
    it->second = receiver;
    return true;
}

bool LocalConnection::rollbackReceiver(Address address)
{
    QMutexLocker locker(&m_Lock);
    const auto saved = savedReceivers.find(address);
    if (saved == savedReceivers.end())
        return false;
    m_ReceiverTable[address] = saved->second;
    savedReceivers.erase(saved);
    return true;
}

bool LocalConnection::isRegistered(const Address &address)
{
    QMutexLocker locker(&m_Lock);
    return m_ReceiverTable.count(address) != 0;
}
