// The whole road to the user: the UPS simulator's mains fail, the real agent
// starts its countdown, the real Traykeeper relays it, and the tray icon (this
// process, on a private Xvfb) opens the countdown window. Pause holds the
// agent's countdown, so no shutdown starts; Resume lets it run to the end.
// Screenshots of the window are kept as artefacts.

#include "AgentFixture.h"
#include "ScreenShots.h"
#include "ShutdownWarningScreen.h"
#include "TrayConstants.h"
#include "TrayIconApplication.h"
#include "XvfbServer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int kCountdown = 12;
const QString kTest = QStringLiteral("tst_trayletendtoend");

// Stand-ins for the service manager's commands that Traykeeper runs: the
// agent's job loads and unloads, and its process is reported as running.
bool installJobStubs(const QString &dir)
{
    const QList<QPair<QString, QByteArray>> stubs = {
        {QStringLiteral("launchctl"), "#!/bin/sh\nexit 0\n"},
        {QStringLiteral("pgrep"), "#!/bin/sh\necho 1\nexit 0\n"},
        {QStringLiteral("systemctl"), "#!/bin/sh\necho active\nexit 0\n"},
    };
    if (!QDir().mkpath(dir))
        return false;
    for (const auto &stub : stubs) {
        QFile file(dir + QLatin1Char('/') + stub.first);
        if (!file.open(QIODevice::WriteOnly) || file.write(stub.second) != stub.second.size())
            return false;
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
    }
    return true;
}

} // namespace

class TestTrayletEndToEnd : public QObject
{
    Q_OBJECT

public:
    explicit TestTrayletEndToEnd(TrayIconApplication &app) : app(app) {}

private:
    TrayIconApplication &app;

    QImage shot(const QString &step)
    {
        QTest::qWait(150);
        const QImage image = grabFromScreen(app.shutdownWarningScreen());
        saveArtefact(image, kTest, step);
        return image;
    }

private slots:
    void mainsFailureCountdownPausesAndResumes()
    {
        AgentFixture fixture;
        QVERIFY(fixture.isValid());
        QVERIFY(fixture.writeShutdownTimes(kCountdown, 1, 1, 14));
        QVERIFY(fixture.installShutdownStub());
        const QString stubs = fixture.root() + QStringLiteral("/stubbin");
        QVERIFY(installJobStubs(stubs));

        QProcess traykeeper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VYX_ROOT"), fixture.root());
        environment.insert(QStringLiteral("PATH"),
                           stubs + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        traykeeper.setProcessEnvironment(environment);
        traykeeper.setProcessChannelMode(QProcess::MergedChannels);
        traykeeper.start(QStringLiteral(TRAYKEEPER_PROGRAM), QStringList());
        QVERIFY(traykeeper.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(TRAYKEEPER_PIPE_IN()) && QFile::exists(TRAYKEEPER_PIPE_OUT()), 10000);

        // The tray icon opens the pipes only when they exist at its start.
        app.init();
        app.start();

        const QString scenario = fixture.scenarioCopy("mains-fails.scn", "minute 20");
        QVERIFY(!scenario.isEmpty());
        QVERIFY(fixture.startWithSimulator(scenario));
        QVERIFY2(fixture.waitForEvent(2001, 30000), fixture.agentOutput().right(3000).constData());

        ShutdownWarningScreen *screen = app.shutdownWarningScreen();
        QTRY_VERIFY_WITH_TIMEOUT(screen->isVisible(), 10000);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QCOMPARE(screen->windowTitle(), QStringLiteral("Power failure"));
        QVERIFY(screen->isCounting());
        QVERIFY(screen->secondsLeft() > 0 && screen->secondsLeft() <= kCountdown);
        const QImage counting = shot(QStringLiteral("countdown"));
        QVERIFY2(colourCount(counting) > 20, "the window is not drawn");

        // Pause: the agent accepts, and its countdown stands still well past
        // its end.
        screen->findChild<QPushButton *>("stopButton")->click();
        QVERIFY2(!screen->isCounting(), traykeeper.readAll().right(3000).constData());
        const int frozen = screen->secondsLeft();
        shot(QStringLiteral("paused"));
        QTest::qWait((kCountdown + 3) * 1000);
        QVERIFY(!fixture.eventIds().contains(3002));
        QVERIFY(fixture.shutdownCalls().isEmpty());
        QCOMPARE(screen->secondsLeft(), frozen);
        QVERIFY(screen->isVisible());

        // Resume: the agent counts on and starts the shutdown.
        screen->findChild<QPushButton *>("resumeButton")->click();
        QVERIFY(screen->isCounting());
        QTRY_VERIFY_WITH_TIMEOUT(screen->secondsLeft() < frozen, 2500);
        shot(QStringLiteral("resumed"));
        QVERIFY(fixture.waitForEvent(3002, (frozen + 5) * 1000));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.shutdownCalls(), QStringList{"-h now"}, 30000);

        QCOMPARE(fixture.stopAgent(), 0);
        // The daemon ends by itself on SIGTERM, as under systemd; it never
        // ended by a signal before.
        QCOMPARE(traykeeper.state(), QProcess::Running);
        traykeeper.terminate();
        if (!traykeeper.waitForFinished(10000))
            traykeeper.kill();
        QVERIFY2(traykeeper.exitStatus() == QProcess::NormalExit,
                 traykeeper.readAll().right(3000).constData());
        QCOMPARE(traykeeper.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    XvfbServer xvfb;
    if (!xvfb.start()) {
        qCritical("Xvfb did not start");
        return 1;
    }
    qputenv("DISPLAY", xvfb.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("LC_ALL", "en_US.UTF-8");
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
    // Built now, initialised once the test has Traykeeper's pipes in place.
    TrayIconApplication app(argc, argv);
    TestTrayletEndToEnd test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trayletendtoend.moc"
