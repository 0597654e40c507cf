// Several tray icons against one real Traykeeper: the tray icon of this
// process (the Traylet application, driven as its main() drives it) holds
// the pipe pair, and a second Traylet program finds it taken, says so and
// stays away, so every notice reaches the first one whole. Garbage written
// into the daemon's pipe loses none of the notices after it.

#include "SingleOperationLocalClient.h"
#include "TrayConstants.h"
#include "TrayIconApplication.h"
#include "TraykeeperFixture.h"

#include <QMutex>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

QMutex recordedLock;
QStringList recorded;
QtMessageHandler passedOn = nullptr;

// What the tray icon makes of each event notice, from its own log line.
void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("[TrayIcon] msg_updateEvent "))) {
        QMutexLocker locker(&recordedLock);
        recorded << message.mid(int(qstrlen("[TrayIcon] msg_updateEvent ")));
    }
    if (type != QtInfoMsg && passedOn)
        passedOn(type, context, message);
}

QStringList events()
{
    QMutexLocker locker(&recordedLock);
    return recorded;
}

// An agent's event notice, as the agent hands it to the daemon.
bool sendEvent(int id, const QString &text)
{
    const QVariantMap notice{{KEY_COMMAND, QStringLiteral("DISTRIBUTE_EVENT")},
                             {KEY_EVENT_ID, QString::number(id)},
                             {KEY_EVENT_LOG, text}};
    SingleOperationLocalClient client;
    QVariant reply;
    return client.senderMessageForWait(TRAYLET_CLIENT_LOCAL_SERVER, notice, {}, &reply, nullptr,
                                       3000) &&
           reply == QVariant(QStringLiteral("ACK"));
}

QString expectedLine(int id, const QString &text)
{
    return QStringLiteral("id=%1 msg='%2'").arg(id).arg(text);
}

} // namespace

class TestTrayletPipes : public QObject
{
    Q_OBJECT

public:
    explicit TestTrayletPipes(TrayIconApplication &app) : app(app) {}

private slots:
    void oneTrayIconPerPipePair();

private:
    TrayIconApplication &app;
};

void TestTrayletPipes::oneTrayIconPerPipePair()
{
    // QTest installs its own handler when it starts: record in front of it.
    passedOn = qInstallMessageHandler(record);
    TraykeeperFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.start());
    app.init();
    app.start();
    QVERIFY(app.isLinked());
    QVERIFY(app.view().linkProblem().isEmpty());

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VYX_ROOT"), fixture.root());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(TRAYLET_PROGRAM), QStringList());
    QVERIFY(second.waitForStarted(5000));
    QByteArray told;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (told += second.readAllStandardError())
            .contains("Not connected: another tray icon holds the pipes of Traykeeper"),
        told.constData(), 10000);

    // Numbered, of different lengths, some not ASCII: a torn frame shows.
    QStringList expected;
    for (int n = 1; n <= 40; ++n) {
        const QString text = QStringLiteral("notice %1 ").arg(n) +
                             QString(n % 7 + 1, n % 2 ? QChar(0x505C) : QLatin1Char('x'));
        QVERIFY2(sendEvent(2000 + n, text), qPrintable(QString::number(n)));
        expected << expectedLine(2000 + n, text);
    }
    QTRY_COMPARE_WITH_TIMEOUT(events(), expected, 10000);
    QCOMPARE(second.state(), QProcess::Running);
    QVERIFY(app.isLinked());

    // Bytes that are no frame, then a header with a wrong magic, straight
    // into the daemon's pipe to the tray icon.
    const int fd = ::open(fixture.pipeOut().toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    const char garbage[] = "\x01\x02\x03\x8a\x08\x00"
                           "\x7f\x08\x00\x00\x04\x00\x00\x00\x09\x00\x00\x00\x00\x00\x00\x00";
    QCOMPARE(::write(fd, garbage, sizeof(garbage) - 1), ssize_t(sizeof(garbage) - 1));
    ::close(fd);
    for (int n = 41; n <= 45; ++n) {
        const QString text = QStringLiteral("after the garbage %1").arg(n);
        QVERIFY(sendEvent(2000 + n, text));
        expected << expectedLine(2000 + n, text);
    }
    QTRY_COMPARE_WITH_TIMEOUT(events(), expected, 10000);
    QVERIFY(app.isLinked());

    second.terminate();
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(fixture.runSecond({QStringLiteral("--stop")}), 255);
    QCOMPARE(fixture.waitForExit(), 0);
    qInstallMessageHandler(passedOn);
}

int main(int argc, char **argv)
{
    qputenv("LC_ALL", "en_US.UTF-8");
    TrayIconApplication app(argc, argv);
    TestTrayletPipes test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trayletpipes.moc"
