#pragma once

#include <QObject>
#include <QString>

#include <sys/types.h>

class QSocketNotifier;

// The endpoint of a local server: one listening socket file, open to every
// local user, that stays listening for as long as the server runs. Each
// accepted connection is handed on with its peer's uid. A failed accept,
// running out of descriptors included, refuses that one peer and keeps the
// endpoint.
class LocalListener : public QObject
{
    Q_OBJECT
public:
    explicit LocalListener(QObject *parent = nullptr);
    ~LocalListener() override;

    // Replaces a socket file that nobody answers on; a live one is kept.
    bool listen(const QString &path);
    void close();
    bool isListening() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }

    static bool peerUid(int fd, uid_t *uid);

signals:
    void accepted(int fd, uid_t uid);
    void acceptFailed(QString reason);

private:
    void acceptPending();
    bool bindAndListen(const QByteArray &path);
    // Accepts and closes one waiting peer with the reserve descriptor.
    bool refuseOnePeer();

    int m_fd = -1;
    // Kept open so that a peer can still be accepted and closed when the
    // descriptors have run out; otherwise it would stay pending for ever.
    int m_reserveFd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_path;
    QString m_error;
};
