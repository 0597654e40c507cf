#pragma once

#include <QHostAddress>
#include <QString>

#include <sys/types.h>

// Who is behind a TLS console connection, for sharing the server out and for
// pacing failures: for a peer on this host the user owning the peer's socket
// (any user may bind any loopback address, so the address says nothing), for
// other peers the IPv4 address or the IPv6 /64. Root and the agent's own user
// are told apart by address as well: they may do anything to the agent
// anyway, and their consoles must not share one share of the server.
class ConnectionSource
{
public:
    static constexpr uid_t UNKNOWN_UID = uid_t(-1);

    ConnectionSource() = default;
    // ownerUid is the user of the peer's socket on this host, or UNKNOWN_UID
    // for a peer elsewhere.
    ConnectionSource(const QHostAddress &peer, uid_t ownerUid);
    // Of an accepted TCP socket: its peer, and the peer socket's owner when
    // the kernel holds that socket too.
    static ConnectionSource ofSocket(int descriptor);

    const QString &key() const { return m_key; }
    // Root or the agent's own user on this host.
    bool isPrivileged() const { return m_privileged; }

    // The connection key of a TLS connection carries its source after this
    // mark, a local one its uid after "_u"; the key of the source a
    // connection's failures are paced by, for either.
    static QString keyMark() { return QStringLiteral("_s"); }
    static QString ofConnectionKey(const QString &connectionKey);

    // The owner of the TCP socket whose own end is local and whose other end
    // is remote, looked up by that pair; UNKNOWN_UID when the kernel holds no
    // such established socket (a peer on another host).
    static uid_t socketOwner(const QHostAddress &local, quint16 localPort,
                             const QHostAddress &remote, quint16 remotePort);

private:
    QString m_key;
    bool m_privileged = false;
};
