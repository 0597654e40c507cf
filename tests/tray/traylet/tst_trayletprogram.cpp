// The Traylet program itself: without a system tray it says so and runs on,
// with or without Traykeeper's pipes; with them it asks for the agent's state
// at once; SIGTERM ends it cleanly, telling the daemon. On an X display that
// goes away it ends with status 1, never by a signal.

#include "FakeTraykeeper.h"
#include "XvfbServer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestTrayletProgram : public QObject
{
    Q_OBJECT

private slots:
    void runsUntilSigterm_data()
    {
        QTest::addColumn<bool>("withDaemon");
        QTest::newRow("no Traykeeper") << false;
        QTest::newRow("Traykeeper") << true;
    }

    void runsUntilSigterm()
    {
        QFETCH(bool, withDaemon);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        qputenv("VYX_ROOT", root.path().toLocal8Bit());
        FakeTraykeeper keeper;
        if (withDaemon)
            QVERIFY(keeper.start());

        QProcess traylet;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VYX_ROOT"), root.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        traylet.setProcessEnvironment(environment);
        traylet.start(QStringLiteral(TRAYLET_PROGRAM), QStringList());
        QVERIFY(traylet.waitForStarted(5000));
        QByteArray errors;
        QTRY_VERIFY_WITH_TIMEOUT(
            (errors += traylet.readAllStandardError()).contains("no system tray is available"),
            5000);
        if (withDaemon) {
            QTRY_VERIFY_WITH_TIMEOUT(keeper.connected(), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(keeper.customs(), (QList<QPair<uint32_t, uint32_t>>{{0, 0}}),
                                      5000);
            // The countdown window opens without ending it.
            QVERIFY(keeper.sendPair(5, 1, 30));
        }
        QTest::qWait(300);
        QCOMPARE(traylet.state(), QProcess::Running);

        traylet.terminate();
        QVERIFY(traylet.waitForFinished(5000));
        QCOMPARE(traylet.exitStatus(), QProcess::NormalExit);
        QCOMPARE(traylet.exitCode(), 0);
        if (withDaemon)
            QTRY_VERIFY_WITH_TIMEOUT(keeper.closed(), 5000);
    }

    void endsWhenItsDisplayGoes_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("window");
        // The server goes as the program starts (mostly before it connects:
        // Qt's fatal message), or while it runs, with the countdown window
        // opening or not.
        QTest::newRow("as it starts") << false << false;
        QTest::newRow("running") << true << false;
        QTest::newRow("countdown window") << true << true;
    }

    void endsWhenItsDisplayGoes()
    {
        QFETCH(bool, running);
        QFETCH(bool, window);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        qputenv("VYX_ROOT", root.path().toLocal8Bit());
        FakeTraykeeper keeper;
        if (window)
            QVERIFY(keeper.start());
        auto xvfb = std::make_unique<XvfbServer>();
        QVERIFY(xvfb->start());

        QProcess traylet;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VYX_ROOT"), root.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), xvfb->display());
        traylet.setProcessEnvironment(environment);
        traylet.start(QStringLiteral(TRAYLET_PROGRAM), QStringList());
        QVERIFY(traylet.waitForStarted(5000));
        QByteArray errors;
        if (running)
            QTRY_VERIFY_WITH_TIMEOUT(
                (errors += traylet.readAllStandardError()).contains("no system tray is available"),
                10000);
        if (window) {
            QTRY_VERIFY_WITH_TIMEOUT(keeper.connected(), 5000);
            QVERIFY(keeper.sendPair(5, 1, 30));
        }
        xvfb.reset();

        QVERIFY(traylet.waitForFinished(10000));
        errors += traylet.readAllStandardError();
        QVERIFY2(traylet.exitStatus() == QProcess::NormalExit, errors.constData());
        QCOMPARE(traylet.exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTrayletProgram)

#include "tst_trayletprogram.moc"
