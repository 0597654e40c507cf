#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr int kStartWait = 15000;
constexpr int kEventWait = 20000;

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}
} // namespace

// The agent as installed, under a private data root, watching the UPS simulator
// on a pseudo-terminal through the real UPS access library.
class TestUpsControllerAgent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainsFailureAndReturnReachTheLogs();

private:
    QString productDir() const { return m_root.path() + "/var/lib/KAVEX/VYX/1.0"; }
    QString eventLogFile() const
    {
        return productDir() + "/LOG/eventlog" + QDate::currentDate().toString("MMdd") + ".txt";
    }
    QString dataLogFile() const
    {
        return productDir() + "/DATA/datalog" + QDate::currentDate().toString("MMdd") + ".txt";
    }
    // The stored events with the given id, as their detail texts.
    QStringList events(int id) const;

    QTemporaryDir m_root{"/tmp/upsagent-XXXXXX"};
    QProcess m_simulator;
    QProcess m_agent;
    QString m_port;
};

QStringList TestUpsControllerAgent::events(int id) const
{
    QStringList details;
    const QRegularExpression line("^[-0-9: .]+," + QString::number(id) + ",(.*)$");
    for (const QString &text : readLines(eventLogFile())) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            details << match.captured(1);
    }
    return details;
}

void TestUpsControllerAgent::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Mains fails once the agent is connected, and returns a few seconds later.
    const QString scenario = m_root.filePath("mains.scn");
    QVERIFY(writeFile(scenario, "model SIMUPS-1000\ndrain 0.2\nat 8 mains off\nat 14 mains on\n"));
    m_simulator.setProgram(UPSSIM_PROGRAM);
    m_simulator.setArguments({scenario});
    m_simulator.start();
    QVERIFY(m_simulator.waitForStarted(kStartWait));
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator.canReadLine(), kStartWait);
    const QString slave = QString::fromUtf8(m_simulator.readLine()).trimmed();
    QVERIFY2(slave.startsWith("/dev/"), qPrintable(slave));
    m_port = "COM:" + slave;

    // The library's data files, with the simulator's line as a serial port.
    const QString programs = m_root.path() + "/usr/local/bin/KAVEX/VYX/1.0/";
    for (const char *name : {"KavexUPSModels.conf", "KavexUPSRanges.conf"}) {
        QFile source(QString(UPSLIB_DATA_DIR) + "/" + name);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY(writeFile(programs + name, source.readAll()));
    }
    QVERIFY(writeFile(programs + "KavexUPSDevices.conf",
                      "VENDOR\t0\nSERIAL\t" + slave.toUtf8() + "\n"));
    // The agent searches that port and records every second on line and on battery.
    QVERIFY(
        writeFile(productDir() + "/INI/UPSParam.ini",
                  "[UPS_PARAM]\nPARAM_DATA_COMSEARCH_TYPE=1\nPARAM_SEARCH_COM=" + m_port.toUtf8() +
                      "\nPARAM_DATA_LOG_RECODE_INT_NORMAL=1\n"
                      "PARAM_DATA_LOG_RECODE_INT_BACK=1\nPARAM_DATA_OBSERVE_TIMER_VALUE=1000\n"));
    // Stays off the network: no agent discovery, and loopback for a broadcast.
    QVERIFY(writeFile(productDir() + "/INI/RemoteAgent.ini",
                      "[RemoteAgentSetting]\nCOMMUNICATION_LEVEL=2\n"
                      "BROADCAST_ADDRESS=127.255.255.255\n"));
    // A shutdown the failure may start stops at a stub.
    const QString stub = m_root.path() + "/sbin/shutdown";
    QVERIFY(writeFile(stub, "#!/bin/sh\necho \"$@\" >> \"$0.calls\"\n"));
    QVERIFY(QFile::setPermissions(stub, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VYX_ROOT", m_root.path());
    m_agent.setProcessEnvironment(env);
    m_agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_agent.setStandardOutputFile(QProcess::nullDevice());
    m_agent.setProgram(SENTREL_PROGRAM);
    m_agent.start();
    QVERIFY(m_agent.waitForStarted(kStartWait));
    QTRY_VERIFY_WITH_TIMEOUT(!events(1003).isEmpty(), kStartWait);
}

void TestUpsControllerAgent::cleanupTestCase()
{
    if (m_agent.state() != QProcess::NotRunning) {
        m_agent.terminate();
        if (!m_agent.waitForFinished(kStartWait)) {
            m_agent.kill();
            m_agent.waitForFinished();
        }
    }
    if (m_simulator.state() != QProcess::NotRunning) {
        m_simulator.terminate();
        m_simulator.waitForFinished(kStartWait);
    }
}

void TestUpsControllerAgent::mainsFailureAndReturnReachTheLogs()
{
    // The UPS controller creates this file at its start when it is missing;
    // its save is queued to the settings writer.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(productDir() + "/INI/UPSData.ini"), kEventWait);
    // The event log puts the agent's name in front of each detail.
    const QString detail = " UPS(SIMUPS-1000/" + m_port + ")]\"";
    QTRY_COMPARE_WITH_TIMEOUT(events(1002).size(), 1, kEventWait);
    QVERIFY2(events(1002).first().endsWith(detail), qPrintable(events(1002).first()));
    QTRY_COMPARE_WITH_TIMEOUT(events(2001).size(), 1, kEventWait);
    QVERIFY(events(2001).first().endsWith(detail));
    QTRY_COMPARE_WITH_TIMEOUT(events(1001).size(), 1, kEventWait);
    QVERIFY(events(1001).first().endsWith(detail));

    // One record a second, each for this UPS.
    QTRY_VERIFY_WITH_TIMEOUT(readLines(dataLogFile()).size() >= 3, kEventWait);
    const QRegularExpression record("^[-0-9: .]+,\"[^\"]+SIMUPS-1000\"(,-?\\d+){9}$");
    const QStringList records = readLines(dataLogFile());
    for (const QString &line : records)
        QVERIFY2(record.match(line).hasMatch(), qPrintable(line));
    const int before = records.size();
    QTRY_VERIFY_WITH_TIMEOUT(readLines(dataLogFile()).size() >= before + 2, kEventWait);

    // The UPS goes away: a communication error.
    QVERIFY(events(2010).isEmpty());
    m_simulator.kill();
    m_simulator.waitForFinished(kStartWait);
    QTRY_COMPARE_WITH_TIMEOUT(events(2010).size(), 1, kEventWait);
    QVERIFY(events(2010).first().endsWith(detail));
}

QTEST_GUILESS_MAIN(TestUpsControllerAgent)
#include "tst_upscontrolleragent.moc"
