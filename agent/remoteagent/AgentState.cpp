/*
 * Counts notification ticks to decide whether this agent acts as browse master. update() raises
 * the count and emits promotedBrowseMaster from 2 on, reset() returns it to 0 when a notice comes
 * from a foreign address, and setSilent() restarts it whether silence begins or ends.
 */
#include "AgentState.h"

#include "RemoteAgentLogger.h"

#include <QNetworkInterface>

AgentState::AgentState(const QHostAddress &ownAddress, QObject *parent)
    : QObject(parent), m_ownAddress(ownAddress)
{
}

void AgentState::update()
{
    if (m_silent)
        return;
    ++m_count;
    RemoteAgentLogger::write(QStringLiteral("AgentState Update : %1").arg(m_count));
    // Ticks 1, 2, 3 emit at 2 and 3; a foreign notice then sets 0, and two more ticks are needed.
    if (m_count > 1) {
        RemoteAgentLogger::write(QStringLiteral("AgentState Browse Master"));
        emit promotedBrowseMaster();
    }
}

void AgentState::reset(QString host)
{
    // An agent hears its own broadcasts too.
    const QString mine = ownAddressMatching(QHostAddress(host));
    if (!mine.isEmpty()) {
        RemoteAgentLogger::write(
            QStringLiteral("AgentState addr is mine %1 , %2.").arg(host, mine));
        return;
    }
    RemoteAgentLogger::write(QStringLiteral("AgentState Reset."));
    m_count = 0;
}

void AgentState::setSilent(bool silent)
{
    m_silent = silent;
    m_count = 0;
}

QString AgentState::ownAddressMatching(const QHostAddress &host) const
{
    // The IPv4-mapped IPv6 form of an address counts as equal, since a dual-stack socket may
    // report a peer that way.
    if (!m_ownAddress.isNull())
        return m_ownAddress.isEqual(host, QHostAddress::ConvertV4MappedToIPv4)
                   ? m_ownAddress.toString()
                   : QString();
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (address.isEqual(host, QHostAddress::ConvertV4MappedToIPv4))
            return address.toString();
    }
    return QString();
}
