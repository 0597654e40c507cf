/*
 * Checks which IPv4 address is chosen to stand for the host. A named interface wins if it has an
 * IPv4 address; otherwise the first host address that is neither IPv6, loopback nor link-local is
 * taken, or an empty string. The selection rows pass literal interface and address lists, so they
 * do not depend on the machine. The settings tests write a file under a fresh VYX_ROOT first and
 * then ask a new NetworkInterface object for the name. The last test joins both halves on the real
 * host.
 */
#include "CommonDirUtils.h"
#include "NetworkInterface.h"

#include <QNetworkInterface>
#include <QtTest>

namespace {
// "name=addr,addr" per interface.
QList<NetworkInterface::NicEntry> nics(const QStringList &specs)
{
    QList<NetworkInterface::NicEntry> entries;
    for (const QString &spec : specs) {
        const int eq = spec.indexOf('=');
        NetworkInterface::NicEntry entry{spec.left(eq), {}};
        // With empty parts skipped, "eth0=" gives an interface without addresses rather than one
        // with a null address.
        for (const QString &address : spec.mid(eq + 1).split(',', Qt::SkipEmptyParts))
            entry.addresses << QHostAddress(address);
        entries << entry;
    }
    return entries;
}

QList<QHostAddress> addresses(const QStringList &texts)
{
    QList<QHostAddress> list;
    for (const QString &text : texts)
        list << QHostAddress(text);
    return list;
}
} // namespace

class TestNetworkInterface : public QObject
{
    Q_OBJECT

private:
    // Worked out anew on each call, because init changes the root for every test.
    QString settingsFile() const
    {
        return QString::fromStdString(CommonDirUtils::instance()->concatPath(
            CommonDirUtils::instance()->getIniDir(), NetworkInterface::NETWORK_SETTINGS_FILE_NAME));
    }

    // WriteOnly truncates, so a second call replaces the earlier content. The file is closed on
    // return, which puts the content on disk before a reader opens it. A failed QVERIFY leaves
    // only this helper; the calling test goes on, already marked as failed.
    void writeSettings(const QByteArray &content)
    {
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    // Runs before every test and data row. The old directory is deleted with its content, so no
    // settings carry over.
    void init()
    {
        root.reset(new QTemporaryDir);
        QVERIFY(root->isValid());
        qputenv("VYX_ROOT", root->path().toLocal8Bit());
    }

    void selection_data()
    {
        QTest::addColumn<QString>("nicName");
        QTest::addColumn<QStringList>("interfaces");
        QTest::addColumn<QStringList>("hostAddresses");
        QTest::addColumn<QString>("expected");

        const QStringList host{"127.0.0.1", "::1", "fe80::1", "10.0.0.2"};
        QTest::newRow("named: IPv4 after IPv6")
            << "eth0" << QStringList{"lo=127.0.0.1", "eth0=fe80::1,192.168.0.10"} << host
            << "192.168.0.10";
        // Naming an interface overrides the filters: link-local and loopback addresses are refused
        // only in the fallback.
        QTest::newRow("named: link-local taken") << "eth1" << QStringList{"eth1=169.254.10.1"}
                                                 << QStringList{"169.254.10.1"} << "169.254.10.1";
        QTest::newRow("named: loopback taken")
            << "lo" << QStringList{"lo=::1,127.0.0.1"} << host << "127.0.0.1";
        QTest::newRow("named without IPv4 falls back")
            << "eth0" << QStringList{"eth0=fe80::1"} << host << "10.0.0.2";
        // The search ends at the first matching name, even though the second eth0 has an IPv4
        // address.
        QTest::newRow("only the first interface of that name")
            << "eth0" << QStringList{"eth0=fe80::1", "eth0=192.168.0.10"} << host << "10.0.0.2";
        QTest::newRow("name differs in case")
            << "eth0" << QStringList{"Eth0=192.168.0.10"} << host << "10.0.0.2";
        QTest::newRow("unknown name")
            << "wlan9" << QStringList{"eth0=192.168.0.10"} << host << "10.0.0.2";

        QTest::newRow("unnamed: link-local skipped")
            << "" << QStringList{"eth1=169.254.10.1"} << QStringList{"169.254.10.1"} << "";
        QTest::newRow("169.254.0.5 is not link-local")
            << "" << QStringList{} << QStringList{"127.0.0.1", "169.254.0.5"} << "169.254.0.5";
        QTest::newRow("lower bound 169.254.1.0")
            << "" << QStringList{} << QStringList{"127.0.0.1", "169.254.1.0"} << "";
        QTest::newRow("upper bound 169.254.254.255")
            << "" << QStringList{} << QStringList{"169.254.254.255"} << "";
        QTest::newRow("169.254.0.255 below the range")
            << "" << QStringList{} << QStringList{"169.254.0.255"} << "169.254.0.255";
        QTest::newRow("169.254.255.0 above the range")
            << "" << QStringList{} << QStringList{"169.254.255.0"} << "169.254.255.0";
        QTest::newRow("loopback never chosen")
            << "" << QStringList{} << QStringList{"127.0.0.1", "127.0.0.5", "::1"} << "";
        QTest::newRow("IPv6 skipped, first suitable in order")
            << "" << QStringList{}
            << QStringList{"::1", "2001:db8::1", "127.0.0.1", "192.0.2.7", "10.0.0.2"}
            << "192.0.2.7";
        QTest::newRow("no addresses") << "" << QStringList{} << QStringList{} << "";
    }

    void selection()
    {
        QFETCH(QString, nicName);
        QFETCH(QStringList, interfaces);
        QFETCH(QStringList, hostAddresses);
        QFETCH(QString, expected);
        QCOMPARE(NetworkInterface::getHostIPv4(nicName, nics(interfaces), addresses(hostAddresses)),
                 expected);
    }

    void linkLocalIgnoresIPv6()
    {
        // fe80::1 is link-local in IPv6 terms, but the check covers the IPv4 range only.
        QVERIFY(!NetworkInterface::isLinkLocalAddress(QHostAddress("fe80::1")));
    }

    void nicNameFromSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QByteArray("[NETWORK]\nNIC_NAME=Wired connection 1\n")
                             << "Wired connection 1";
        // The two bytes c3 a9 must be read as one character; a Latin-1 reading would give two.
        QTest::newRow("UTF-8") << QByteArray("[NETWORK]\nNIC_NAME=R\xc3\xa9seau\n")
                               << QString::fromUtf8("R\xc3\xa9seau");
        QTest::newRow("key missing") << QByteArray("[NETWORK]\nOTHER=x\n") << "";
        QTest::newRow("other section") << QByteArray("[LAN]\nNIC_NAME=eth0\n") << "";
        QTest::newRow("empty file") << QByteArray() << "";
    }

    void nicNameFromSettings()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        writeSettings(content);
        NetworkInterface networkInterface;
        QCOMPARE(networkInterface.readNicName(), expected);
    }

    void missingSettingsFileIsNotCreated()
    {
        NetworkInterface networkInterface;
        // A missing file reads as no name, and reading must not leave a new file behind.
        QCOMPARE(networkInterface.readNicName(), QString());
        QVERIFY(!QFile::exists(settingsFile()));
    }

    // The real host: the loopback interface can be named, and is never the
    // fallback.
    void namedLoopbackOnThisHost()
    {
        // Kept in a variable so that both iterators, and lo later, refer to the same list.
        const auto all = QNetworkInterface::allInterfaces();
        const auto lo = std::find_if(all.begin(), all.end(), [](const QNetworkInterface &nic) {
            return nic.flags() & QNetworkInterface::IsLoopBack;
        });
        if (lo == all.end())
            QSKIP("no loopback interface");

        writeSettings("[NETWORK]\nNIC_NAME=" + lo->humanReadableName().toUtf8() + "\n");
        NetworkInterface named;
        QCOMPARE(named.getHostIPv4(), QString("127.0.0.1"));

        // "lo" turns into "LO", which matches no interface because names are compared with case,
        // so the result must equal the plain fallback. That may be empty on a host with no other
        // address.
        writeSettings("[NETWORK]\nNIC_NAME=" + lo->humanReadableName().toUpper().toUtf8() + "\n");
        NetworkInterface otherCase;
        QVERIFY(otherCase.getHostIPv4() != "127.0.0.1");
        QCOMPARE(otherCase.getHostIPv4(), NetworkInterface().getFirstHostIPv4());
    }

private:
    QScopedPointer<QTemporaryDir> root;
};

QTEST_GUILESS_MAIN(TestNetworkInterface)
#include "tst_networkinterface.moc"
