/*
 * Turns a TCP peer into a text key that connections from the same origin share. ofSocket() reads
 * both ends of the socket, socketOwner() asks the kernel over netlink which user holds the
 * opposite end, and the constructor builds the key from that uid or, without one, from the network
 * address. A failure on the way ends as UNKNOWN_UID, which never gives privilege.
 * ofConnectionKey() goes the other way and takes the source out of a finished connection key.
 */
#include "ConnectionSource.h"

#include <QRegularExpression>

#include <cstring>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// An IPv4 peer of a dual-stack socket is the same peer as over IPv4.
QHostAddress plain(const QHostAddress &address)
{
    // isV4 is also set for an IPv6 address that maps an IPv4 one, so both spellings end up as the
    // same IPv4 address and later give the same key.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

QString networkOf(const QHostAddress &address)
{
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return address.toString();
    Q_IPV6ADDR bytes = address.toIPv6Address();
    // Clears the lower 8 of the 16 bytes and keeps the 64-bit prefix, so a peer that changes the
    // rest of its address keeps its key.
    std::memset(bytes.c + 8, 0, 8);
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

// Writes the address in network byte order, one word for IPv4 and four for IPv6. Returns false
// when IPv4 is asked for but the address has no IPv4 form; lookUp() then gives up before opening a
// socket.
bool fillAddress(const QHostAddress &address, int family, __be32 *out)
{
    if (family == AF_INET) {
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        if (!isV4)
            return false;
        out[0] = htonl(v4);
        return true;
    }
    Q_IPV6ADDR bytes = address.toIPv6Address();
    std::memcpy(out, bytes.c, 16);
    return true;
}

uid_t lookUp(int family, const QHostAddress &local, quint16 localPort, const QHostAddress &remote,
             quint16 remotePort)
{
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // Without a dump flag the kernel looks up the one socket named by the id and answers with a
    // single message, so one recv() below is enough.
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = quint8(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = 1u << TCP_ESTABLISHED;
    // The socket wanted is the peer's: its source is the peer's end.
    message.request.id.idiag_sport = htons(remotePort);
    message.request.id.idiag_dport = htons(localPort);
    // No cookie is known for the peer's socket; these values make the kernel match by addresses
    // and ports alone.
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    if (!fillAddress(remote, family, message.request.id.idiag_src) ||
        !fillAddress(local, family, message.request.id.idiag_dst))
        return ConnectionSource::UNKNOWN_UID;

    const int link = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (link < 0)
        return ConnectionSource::UNKNOWN_UID;
    // 200 * 1000 microseconds, or 0.2 seconds: the longest the caller waits for an answer. When it
    // runs out, recv() fails and the owner stays unknown.
    timeval limit{0, 200 * 1000};
    ::setsockopt(link, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    uid_t owner = ConnectionSource::UNKNOWN_UID;
    if (::sendto(link, &message, sizeof(message), 0, reinterpret_cast<sockaddr *>(&kernel),
                 sizeof(kernel)) == ssize_t(sizeof(message))) {
        alignas(nlmsghdr) char reply[8192];
        const ssize_t length = ::recv(link, reply, sizeof(reply), 0);
        const auto *header = reinterpret_cast<const nlmsghdr *>(reply);
        // When no socket matches, the kernel answers with an error message of another type, which
        // fails this test and leaves UNKNOWN_UID. The length is checked before the payload is
        // read.
        if (length > 0 && NLMSG_OK(header, quint32(length)) &&
            header->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
            header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
            const auto *found = static_cast<const inet_diag_msg *>(NLMSG_DATA(header));
            // A socket that is closing no longer says whose it was.
            if (found->idiag_state == TCP_ESTABLISHED)
                owner = found->idiag_uid;
        }
    }
    ::close(link);
    return owner;
}

// The agent's own user, taken once at load: a test process that takes
// another user's id for a moment must not make that user the agent's.
const uid_t kAgentUid = ::geteuid();

} // namespace

ConnectionSource::ConnectionSource(const QHostAddress &peer, uid_t ownerUid)
{
    const QHostAddress address = plain(peer);
    if (ownerUid == UNKNOWN_UID) {
        // A loopback peer is on this host whoever it is: unknown owners
        // share one source rather than one per loopback address.
        m_key = address.isLoopback() ? QStringLiteral("uid ?") : networkOf(address);
        return;
    }
    m_privileged = ownerUid == 0 || ownerUid == kAgentUid;
    // Uid 1000 gives "uid 1000" from whatever address it connects, while uid 0 gives "uid 0 at "
    // and the address, so root has one key per address.
    m_key = QStringLiteral("uid %1").arg(uint(ownerUid));
    if (m_privileged)
        m_key += QStringLiteral(" at ") + address.toString();
}

ConnectionSource ConnectionSource::ofSocket(int descriptor)
{
    sockaddr_storage peer{};
    sockaddr_storage own{};
    socklen_t peerLength = sizeof(peer);
    socklen_t ownLength = sizeof(own);
    // If either end cannot be read, as after a disconnect, the source is built from a null address
    // without an owner and is not privileged.
    if (::getpeername(descriptor, reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0 ||
        ::getsockname(descriptor, reinterpret_cast<sockaddr *>(&own), &ownLength) != 0)
        return ConnectionSource(QHostAddress(), UNKNOWN_UID);
    auto portOf = [](const sockaddr_storage &address) {
        return address.ss_family == AF_INET
                   ? ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port)
                   : ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
    };
    const QHostAddress peerAddress(reinterpret_cast<const sockaddr *>(&peer));
    const QHostAddress ownAddress(reinterpret_cast<const sockaddr *>(&own));
    return ConnectionSource(peerAddress,
                            socketOwner(ownAddress, portOf(own), peerAddress, portOf(peer)));
}

uid_t ConnectionSource::socketOwner(const QHostAddress &local, quint16 localPort,
                                    const QHostAddress &remote, quint16 remotePort)
{
    // An IPv4 peer has an IPv4 socket, even when the agent's is dual-stack;
    // an IPv6 socket may still have made it with a mapped address.
    const QHostAddress remotePlain = plain(remote);
    const QHostAddress localPlain = plain(local);
    if (remotePlain.protocol() == QAbstractSocket::IPv4Protocol) {
        const uid_t owner = lookUp(AF_INET, localPlain, localPort, remotePlain, remotePort);
        if (owner != UNKNOWN_UID)
            return owner;
        // The second try writes the same two ends as mapped IPv6 addresses; without it a peer that
        // reached an IPv4 address through an IPv6 socket would look like one on another host.
        return lookUp(AF_INET6, QHostAddress(localPlain.toIPv6Address()), localPort,
                      QHostAddress(remotePlain.toIPv6Address()), remotePort);
    }
    return lookUp(AF_INET6, local, localPort, remote, remotePort);
}

QString ConnectionSource::ofConnectionKey(const QString &connectionKey)
{
    // Tested before the mark, so "_s" inside a local key is not taken for one. The greedy match
    // takes the digits after the last "_u": "Local_a_u7_u1000" gives "uid 1000".
    static const QRegularExpression localKey(QStringLiteral("^Local_.*_u(\\d+)$"));
    const QRegularExpressionMatch local = localKey.match(connectionKey);
    if (local.hasMatch())
        return QStringLiteral("uid ") + local.captured(1);
    // Cuts at the first mark: "x_suid 1000" gives "uid 1000". A key without a mark is returned
    // whole and so stands for itself.
    const int mark = connectionKey.indexOf(keyMark());
    return mark < 0 ? connectionKey : connectionKey.mid(mark + keyMark().size());
}
