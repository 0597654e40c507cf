#pragma once

#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUdpSocket>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

// A port for a server that a test configures and starts later: free for TCP
// and UDP on every address, and kept from every other test until this
// process ends.
//
// A port taken from bind(0) and freed again is back in the kernel's
// ephemeral range, where any socket on the machine (another test's server
// on port 0, an outgoing connection, a UDP sender) can be handed it before
// the program the test starts binds it. Ports here come from below that
// range, which the kernel never hands out, and each is claimed by an
// abstract local socket named after it, which the kernel frees when the
// process ends however it ends, so two tests running at once never choose
// the same port.
namespace ReservedPort {

namespace detail {

// The first and last port the kernel hands out by itself.
inline void ephemeralRange(int *low, int *high)
{
    *low = 32768;
    *high = 60999;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (!range.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> fields = range.readAll().simplified().split(' ');
    if (fields.size() == 2) {
        *low = fields.at(0).toInt();
        *high = fields.at(1).toInt();
    }
}

// Claims `port` for this process; false when another process has it.
inline bool claim(quint16 port)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = "vyx-test-port-" + QByteArray::number(port);
    // An abstract name: a leading NUL, no file.
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        ::close(fd);
        return false;
    }
    // Held open until the process ends.
    return true;
}

inline bool freeEverywhere(quint16 port)
{
    QTcpServer tcp;
    QUdpSocket udp;
    return tcp.listen(QHostAddress::Any, port) &&
           udp.bind(QHostAddress::Any, port, QUdpSocket::DontShareAddress);
}

} // namespace detail

// 0 when no port could be found.
inline quint16 take()
{
    int low = 0;
    int high = 0;
    detail::ephemeralRange(&low, &high);
    int first = 10000;
    int last = low - 1;
    if (last - first < 2000) {
        first = high + 1;
        last = 65535;
    }
    if (last - first < 2000) {
        first = 1024;
        last = 65535;
    }
    const int span = last - first + 1;
    const int start = QRandomGenerator::global()->bounded(span);
    for (int i = 0; i < span; ++i) {
        const quint16 port = quint16(first + (start + i) % span);
        if (detail::claim(port) && detail::freeEverywhere(port))
            return port;
    }
    return 0;
}

} // namespace ReservedPort
