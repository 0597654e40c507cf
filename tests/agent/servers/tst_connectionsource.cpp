// The source a TLS connection counts against: the owning user for peers on
// this host, the address (IPv6: the /64) for others; and the source read
// back from a connection's key.

#include "ConnectionSource.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <unistd.h>

// The first two pairs of functions work on plain values. The last pair opens real sockets and
// switches the effective user of the process, so it runs only as root.
class TestConnectionSource : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void ofConnectionKey_data();
    void ofConnectionKey();
    void ownerOfAPeerOnThisHost_data();
    void ownerOfAPeerOnThisHost();
};

void TestConnectionSource::keys_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<int>("uid");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("privileged");
    // The value passes through an int column and is cast back to uid_t in keys(), which restores
    // it.
    const int unknown = int(ConnectionSource::UNKNOWN_UID);
    QTest::newRow("IPv4 elsewhere") << "192.0.2.7" << unknown << "192.0.2.7" << false;
    QTest::newRow("mapped IPv4") << "::ffff:192.0.2.7" << unknown << "192.0.2.7" << false;
    // The first four groups, 2001:db8:1:2, form the /64. This row and the next differ only after
    // them and so share one key.
    QTest::newRow("IPv6: its /64")
        << "2001:db8:1:2:3:4:5:6" << unknown << "2001:db8:1:2::/64" << false;
    QTest::newRow("IPv6: same /64")
        << "2001:db8:1:2:ffff::1" << unknown << "2001:db8:1:2::/64" << false;
    QTest::newRow("loopback, owner not found") << "127.3.4.5" << unknown << "uid ?" << false;
    QTest::newRow("another user, any loopback address")
        << "127.3.4.5" << 65534 << "uid 65534" << false;
    QTest::newRow("root, by address") << "127.3.4.5" << 0 << "uid 0 at 127.3.4.5" << true;
    QTest::newRow("root over IPv6 loopback") << "::1" << 0 << "uid 0 at ::1" << true;
}

void TestConnectionSource::keys()
{
    QFETCH(QString, peer);
    QFETCH(int, uid);
    QFETCH(QString, key);
    QFETCH(bool, privileged);
    const ConnectionSource source{QHostAddress(peer), uid_t(uid)};
    QCOMPARE(source.key(), key);
    QCOMPARE(source.isPrivileged(), privileged);
}

void TestConnectionSource::ofConnectionKey_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("source");
    QTest::newRow("local") << "Local_12_20261219101010123_u65534"
                           << "uid 65534";
    QTest::newRow("TLS, a user") << "REMOTE_9_20261219101010123_suid 1000"
                                 << "uid 1000";
    QTest::newRow("TLS, root") << "REMOTE_9_20261219101010123_suid 0 at 127.0.0.1"
                               << "uid 0 at 127.0.0.1";
    QTest::newRow("TLS, elsewhere") << "REMOTE_9_20261219101010123_s192.0.2.7"
                                    << "192.0.2.7";
}

void TestConnectionSource::ofConnectionKey()
{
    QFETCH(QString, connection);
    QFETCH(QString, source);
    QCOMPARE(ConnectionSource::ofConnectionKey(connection), source);
}

void TestConnectionSource::ownerOfAPeerOnThisHost_data()
{
    QTest::addColumn<int>("uid");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("key");
    QTest::newRow("another user") << 65534 << "127.0.0.9"
                                  << "uid 65534";
    QTest::newRow("root") << 0 << "127.0.0.9"
                          << "uid 0 at 127.0.0.9";
}

// A real connection over loopback, made as that user.
void TestConnectionSource::ownerOfAPeerOnThisHost()
{
    QFETCH(int, uid);
    QFETCH(QString, from);
    QFETCH(QString, key);
    if (::geteuid() != 0)
        QSKIP("needs root to connect as another user");
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTcpSocket peer;
    QVERIFY(::seteuid(uid_t(uid)) == 0);
    // The socket is created inside bind and so belongs to the switched user, even though it
    // connects later as root. The result is kept and checked only after root is restored, because
    // a failing QVERIFY returns at once and would leave later tests running as the other user.
    const bool bound = peer.bind(QHostAddress(from));
    ::seteuid(0);
    QVERIFY(bound);
    peer.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(peer.waitForConnected(5000));
    QVERIFY(server.waitForNewConnection(5000));
    QTcpSocket *accepted = server.nextPendingConnection();
    QVERIFY(accepted);
    // The accepted socket itself belongs to root, so the expected key comes out only if the owner
    // of the peer's end is looked up.
    QCOMPARE(ConnectionSource::ofSocket(int(accepted->socketDescriptor())).key(), key);
}

QTEST_GUILESS_MAIN(TestConnectionSource)
#include "tst_connectionsource.moc"
