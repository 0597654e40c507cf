#include "LocalListener.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Peers that reconnect as soon as they are refused keep a short queue full,
// and a console's first connect would fail at once (EAGAIN): the queue is
// the longest the system gives (the kernel caps it at net.core.somaxconn).
constexpr int BACKLOG = SOMAXCONN;
// Accepts per wake-up, so that a flood of peers cannot starve the thread.
constexpr int ACCEPTS_PER_WAKEUP = 64;
constexpr int RETRY_MS = 100;

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

bool fillAddress(const QByteArray &path, sockaddr_un *address)
{
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Whether a process answers on the socket file.
bool isLive(const sockaddr_un &address)
{
    // Non-blocking, so that a live server with a full backlog answers "busy"
    // instead of holding the start.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return true; // cannot tell: keep the file
    const bool live =
        ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 ||
        errno == EAGAIN || errno == EINPROGRESS;
    ::close(probe);
    return live;
}

} // namespace

LocalListener::LocalListener(QObject *parent) : QObject(parent) {}

LocalListener::~LocalListener()
{
    close();
}

bool LocalListener::peerUid(int fd, uid_t *uid)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    *uid = credentials.uid;
    return true;
}

bool LocalListener::listen(const QString &path)
{
    close();
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address;
    if (!fillAddress(native, &address)) {
        m_error = QStringLiteral("the socket path %1 is %2 bytes long; the limit is %3")
                      .arg(path)
                      .arg(native.size())
                      .arg(sizeof(address.sun_path) - 1);
        return false;
    }
    if (!bindAndListen(native))
        return false;
    m_path = native;
    m_reserveFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalListener::acceptPending);
    return true;
}

bool LocalListener::bindAndListen(const QByteArray &path)
{
    sockaddr_un address;
    fillAddress(path, &address);
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0) {
        m_error = systemError("socket");
        return false;
    }
    const auto *raw = reinterpret_cast<const sockaddr *>(&address);
    int bound = ::bind(m_fd, raw, sizeof(address));
    if (bound != 0 && errno == EADDRINUSE && !isLive(address)) {
        // Left by a process that ended.
        ::unlink(path.constData());
        bound = ::bind(m_fd, raw, sizeof(address));
    }
    // Consoles run as any local user; the mode is set on the file itself,
    // the process's umask is left alone.
    if (bound != 0 || ::chmod(path.constData(), 0777) != 0 || ::listen(m_fd, BACKLOG) != 0) {
        m_error = systemError(bound != 0 ? "bind" : "listen");
        if (bound == 0)
            ::unlink(path.constData());
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

void LocalListener::close()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_path.constData());
    }
    if (m_reserveFd >= 0) {
        ::close(m_reserveFd);
        m_reserveFd = -1;
    }
    m_path.clear();
}

void LocalListener::acceptPending()
{
    for (int i = 0; i < ACCEPTS_PER_WAKEUP && m_fd >= 0; ++i) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            uid_t uid = 0;
            if (!peerUid(fd, &uid)) {
                ::close(fd);
                emit acceptFailed(systemError("peer credentials"));
                continue;
            }
            emit accepted(fd, uid);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EMFILE || errno == ENFILE) {
            emit acceptFailed(systemError("accept"));
            if (refuseOnePeer())
                continue;
            // Nothing to give up: the peer waits in the backlog until a
            // descriptor is free, and the endpoint looks again a little later.
            m_notifier->setEnabled(false);
            QTimer::singleShot(RETRY_MS, this, [this] {
                if (m_notifier)
                    m_notifier->setEnabled(true);
            });
            return;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            emit acceptFailed(systemError("accept"));
        return;
    }
}

bool LocalListener::refuseOnePeer()
{
    if (m_reserveFd < 0)
        m_reserveFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (m_reserveFd < 0)
        return false;
    ::close(m_reserveFd);
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    m_reserveFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return fd >= 0;
}
