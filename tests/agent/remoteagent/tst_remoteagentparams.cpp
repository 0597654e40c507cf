/*
 * Checks how RemoteAgentParams gets its values: built-in defaults, an INI file read by path, and a
 * save through the process-wide instance that is read back. The data-driven test writes one key
 * per row into a small INI file, builds a new object from it and looks the matching accessor up by
 * key name. The tests share one temporary directory, which initTestCase must put into VYX_ROOT
 * before a test asks CommonDirUtils for a directory. The save test also expects that nothing has
 * written RemoteAgent.ini under that root before it runs.
 */
#include "CommonDirUtils.h"
#include "RemoteAgentParams.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

namespace {

using Getter = std::function<int(const RemoteAgentParams &)>;

// Maps an INI key to the accessor that reads it, so one test body can serve rows for different
// keys. Results are widened to int: a 16-bit port keeps its value, a bool becomes 0 or 1, and the
// communication level becomes its number. A key used in readsValues_data needs an entry here,
// because the lookup with at() throws for an unknown one.
const std::map<QString, Getter> &getters()
{
    static const std::map<QString, Getter> table = {
        {"TCP_PORT", [](const RemoteAgentParams &p) { return int(p.getTCPPort()); }},
        {"UDP_PORT", [](const RemoteAgentParams &p) { return int(p.getUDPPort()); }},
        {"TIMEOUT_RECEIVE", [](const RemoteAgentParams &p) { return p.getMsTimeoutReceive(); }},
        {"NOTIFICATION_INTERVAL",
         [](const RemoteAgentParams &p) { return p.getMsNotificationInterval(); }},
        {"MAX_DELAY_REGISTER",
         [](const RemoteAgentParams &p) { return p.getMsMaxDelayRegister(); }},
        {"INTERVAL_EXPIRE", [](const RemoteAgentParams &p) { return p.getMsIntervalExpire(); }},
        {"LIMIT_REGISTER_FAILED",
         [](const RemoteAgentParams &p) { return p.getLimitRegisterFailed(); }},
        {"LOG_ENABLED", [](const RemoteAgentParams &p) { return int(p.getLogEnabled()); }},
        {"COMMUNICATION_LEVEL",
         [](const RemoteAgentParams &p) { return int(p.getCommunicationLevel()); }},
    };
    return table;
}

} // namespace

class TestRemoteAgentParams : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultsWithoutFile();
    // Qt Test pairs this with readsValues by the _data suffix and runs the test once per row.
    void readsValues_data();
    void readsValues();
    void savesEveryKeyAndReadsBack();
    void tlsFilesResolveBesideTheSettings();

private:
    QString writeIni(const QString &name, const QByteArray &body);
    // Deleted with its contents when the test object goes, so files written by the tests do not
    // outlast the run.
    QTemporaryDir m_root;
};

void TestRemoteAgentParams::initTestCase()
{
    QVERIFY(m_root.isValid());
    qputenv("VYX_ROOT", m_root.path().toUtf8());
}

// Returns the path of the written file, or an empty string if it could not be opened, which
// callers check. Opening for writing truncates, so the rows of readsValues can reuse one name. The
// local QFile closes on return, so the text is on disk before a caller parses it.
QString TestRemoteAgentParams::writeIni(const QString &name, const QByteArray &body)
{
    const QString path = m_root.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("[RemoteAgentSetting]\n" + body);
    return path;
}

void TestRemoteAgentParams::defaultsWithoutFile()
{
    const RemoteAgentParams params(m_root.filePath("missing.ini").toStdString());
    // QCOMPARE needs both sides to have the same type, hence the quint16 around the literal.
    QCOMPARE(params.getTCPPort(), quint16(50575));
    QCOMPARE(params.getUDPPort(), quint16(50575));
    QCOMPARE(params.getMsTimeoutConnect(), 500);
    QCOMPARE(params.getMsTimeoutReceive(), 2000);
    QCOMPARE(params.getMsTimeoutServerReceive(), 2000);
    QCOMPARE(params.getMsNotificationInterval(), 5000);
    QCOMPARE(params.getMsTimeoutClientEncryption(), 500);
    QCOMPARE(params.getMsTimeoutServerEncryption(), 500);
    QCOMPARE(params.getMaxRetryGetServerInfo(), 3);
    QCOMPARE(params.getMsIntervalGetServerInfo(), 30);
    QCOMPARE(params.getMsMaxDelayRegister(), 4096);
    QCOMPARE(params.getMsIntervalExpire(), 15000);
    QCOMPARE(params.getMsIntervalGetAgentList(), 10000);
    QCOMPARE(params.getLimitRegisterFailed(), 3);
    QCOMPARE(params.getLogEnabled(), false);
    QCOMPARE(params.getCommunicationLevel(), COMMUNICATION_LEVEL_NORMAL);
    // Constructing from a missing file must not create it; writing is left to save().
    QVERIFY(!QFile::exists(m_root.filePath("missing.ini")));
}

void TestRemoteAgentParams::readsValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("port") << "TCP_PORT" << QByteArray("6000") << 6000;
    // Text without a leading number gives the default and not 0.
    QTest::newRow("port without digits") << "TCP_PORT" << QByteArray("abc") << 50575;
    // Parsing stops at the first character that is no digit, so 1234 is kept and the x is dropped.
    QTest::newRow("digits then letters") << "UDP_PORT" << QByteArray("1234x") << 1234;
    // A port past 16 bits or 0 would listen on a random port: default.
    QTest::newRow("port 65536") << "TCP_PORT" << QByteArray("65536") << 50575;
    QTest::newRow("port 0") << "UDP_PORT" << QByteArray("0") << 50575;
    QTest::newRow("blank before digits") << "NOTIFICATION_INTERVAL" << QByteArray(" 7000") << 7000;
    // Zero or negative periods spin the retarder chains; a zero modulus divides by zero.
    QTest::newRow("interval 0") << "NOTIFICATION_INTERVAL" << QByteArray("0") << 5000;
    QTest::newRow("negative interval") << "INTERVAL_EXPIRE" << QByteArray("-5") << 15000;
    QTest::newRow("modulus 0") << "MAX_DELAY_REGISTER" << QByteArray("0") << 4096;
    QTest::newRow("limit 0") << "LIMIT_REGISTER_FAILED" << QByteArray("0") << 3;
    // The value must be range-checked before it is narrowed: cut to 32 bits, 99999999999 would
    // become 1215752191, a positive number that looks like a valid time-out.
    QTest::newRow("beyond 32 bits") << "TIMEOUT_RECEIVE" << QByteArray("99999999999") << 2000;
    // Any non-zero switch counts as on, and the bool accessor turns it into 1.
    QTest::newRow("log switch 2") << "LOG_ENABLED" << QByteArray("2") << 1;
    QTest::newRow("level stand-alone") << "COMMUNICATION_LEVEL" << QByteArray("2") << 2;
}

void TestRemoteAgentParams::readsValues()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    const QString path = writeIni("values.ini", key.toUtf8() + "=" + value + "\n");
    QVERIFY(!path.isEmpty());
    const RemoteAgentParams params(path.toStdString());
    QCOMPARE(getters().at(key)(params), expected);
}

void TestRemoteAgentParams::savesEveryKeyAndReadsBack()
{
    // The process-wide instance lives in the settings directory of the data root.
    RemoteAgentParams &params = RemoteAgentParams::getInstance();
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const QString path =
        QString::fromStdString(dirs->concatPath(dirs->getIniDir(), "RemoteAgent.ini"));
    // Neither getting the instance nor an earlier test may have written the file; otherwise the
    // checks below could pass on old content.
    QVERIFY(!QFile::exists(path));
    // A level other than the default is chosen, so that reading it back proves it came from the
    // file.
    params.setCommunicationLevel(COMMUNICATION_LEVEL_STAND_ALONE);
    QVERIFY(params.save());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw text is checked as well as the parsed values, since a key missing from the file
    // would be hidden by its default on reading. The line end added to each pattern stops a longer
    // number from matching, such as 300 for 30.
    const QByteArray text = file.readAll();
    for (const char *key :
         {"TCP_PORT=50575", "UDP_PORT=50575", "TIMEOUT_CONNECT=500", "TIMEOUT_RECEIVE=2000",
          "TIMEOUT_TCP_SERVER_RECEIVE=2000", "NOTIFICATION_INTERVAL=5000",
          "TIMEOUT_CLIENT_ENCRYPTION=500", "TIMEOUT_SERVER_ENCRYPTION=500",
          "MAX_RETRY_GET_SERVER_INFO=3", "INTERVAL_GET_SERVER_INFO=30", "MAX_DELAY_REGISTER=4096",
          "INTERVAL_EXPIRE=15000", "INTERVAL_GET_AGENT_LIST=10000", "LIMIT_REGISTER_FAILED=3",
          "LOG_ENABLED=0", "COMMUNICATION_LEVEL=2", "VERSION=1.0.0"})
        QVERIFY2(text.contains(QByteArray(key) + "\n"), key);
    QVERIFY(text.startsWith("[RemoteAgentSetting]"));

    const RemoteAgentParams back(path.toStdString());
    QCOMPARE(back.getCommunicationLevel(), COMMUNICATION_LEVEL_STAND_ALONE);
    QCOMPARE(back.getTCPPort(), params.getTCPPort());
    QCOMPARE(back.getCertificateFile(), params.getCertificateFile());

    // A second save replaces the file atomically and keeps the previous one.
    params.setCommunicationLevel(COMMUNICATION_LEVEL_SILENT);
    QVERIFY(params.save());
    // A new object is built from the path, so the level comes from disk and not from the instance
    // just changed.
    QCOMPARE(RemoteAgentParams(path.toStdString()).getCommunicationLevel(),
             COMMUNICATION_LEVEL_SILENT);
    // The .back file holds what the first save wrote, which is why it still has the stand-alone
    // level.
    QCOMPARE(RemoteAgentParams((path + ".back").toStdString()).getCommunicationLevel(),
             COMMUNICATION_LEVEL_STAND_ALONE);
}

void TestRemoteAgentParams::tlsFilesResolveBesideTheSettings()
{
    // Only the CA file is set, so the certificate and the private key fall back to their default
    // names.
    const QString path = writeIni("tls.ini", "SSL_CA_FILE=/etc/agents/ca.pem\n");
    const RemoteAgentParams params(path.toStdString());
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const QString product = QString::fromStdString(dirs->getDataProductDir());
    // Bare default names are joined to the product data directory, while the absolute CA path
    // below is returned unchanged.
    QCOMPARE(params.certificatePath(), product + "/RemoteAgentCertificate.pem");
    QCOMPARE(params.privateKeyPath(), product + "/RemoteAgentPrivateKey.pem");
    QCOMPARE(params.caPath(), QStringLiteral("/etc/agents/ca.pem"));
    QVERIFY(params.certificatePath().startsWith(m_root.path()));
    // The private key must stay out of the directory that holds the INI files.
    QVERIFY(!params.privateKeyPath().startsWith(QString::fromStdString(dirs->getIniDir())));
}

QTEST_APPLESS_MAIN(TestRemoteAgentParams)
#include "tst_remoteagentparams.moc"
