// The countdown window on a real X display (a private Xvfb) against a fake
// Traykeeper: read back from the screen it shows the count, which moves on
// while counting and stands still once Pause was accepted. The screenshots
// are kept as artefacts. VYX_TRAYLET_LOCALE runs it in another language
// (ja_JP.UTF-8, zh_CN.UTF-8); its screenshots then carry the language.

#include "FakeTraykeeper.h"
#include "ScreenShots.h"
#include "ShutdownWarningScreen.h"
#include "TrayIconApplication.h"
#include "XvfbServer.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Runs the real application object against the fake daemon in one process: the daemon's messages
// open the window, clicks on its buttons send requests back, and the screen is read after each
// step. The window's texts and its pixels are both compared, so a count that changes without being
// redrawn is noticed. main() has to prepare the display and the environment before the application
// exists, and initTestCase() has to link the two sides before the countdown test.
class TestTrayletXvfb : public QObject
{
    Q_OBJECT

public:
    explicit TestTrayletXvfb(TrayIconApplication &app) : app(app) {}

private:
    TrayIconApplication &app;
    FakeTraykeeper keeper;

    // The first two letters of the locale main() has set: "ja_JP.UTF-8" gives "ja".
    static QString language() { return qEnvironmentVariable("LC_ALL").left(2); }

    QImage shot(const QString &step)
    {
        QTest::qWait(150); // let the last change reach the screen
        const QImage image = grabFromScreen(app.shutdownWarningScreen());
        // English names stay bare, others get the language: "paused" becomes "paused_ja".
        const QString name =
            language() == QLatin1String("en") ? step : step + QLatin1Char('_') + language();
        // A screenshot that cannot be saved only warns, since the checks use the image in memory.
        if (saveArtefact(image, QStringLiteral("tst_trayletxvfb"), name).isEmpty())
            qWarning("screenshot %s not saved", qPrintable(step));
        return image;
    }

private slots:
    void initTestCase()
    {
        // The daemon's side comes first, so the application finds its pipes when it starts.
        // Messages are sent only once it has connected.
        QVERIFY(keeper.start());
        app.init();
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(keeper.connected(), 5000);
        keeper.sendCustom(1, 1);
        keeper.sendCustom(3, 7);
    }

    void countdownIsDrawnAndPauses()
    {
        ShutdownWarningScreen *screen = app.shutdownWarningScreen();
        QLabel *count = screen->findChild<QLabel *>("shutdownCountLabel");
        keeper.sendPair(4, 85, 300);
        keeper.sendPair(5, 1, 30);
        QTRY_VERIFY_WITH_TIMEOUT(screen->isVisible(), 5000);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        const QMap<QString, QString> titles{{QStringLiteral("en"), QStringLiteral("Power failure")},
                                            {QStringLiteral("ja"), QStringLiteral("入力電源異常")},
                                            {QStringLiteral("zh"), QStringLiteral("输入电源异常")}};
        // A language without an entry gives an empty title and fails here.
        QCOMPARE(screen->windowTitle(), titles.value(language()));

        const QImage counting = shot(QStringLiteral("countdown"));
        QVERIFY(!counting.isNull());
        // An undrawn window would have hardly any colours, while text and icons bring many.
        QVERIFY2(colourCount(counting) > 20, "the window is not drawn");
        const QString before = count->text();
        QTRY_VERIFY_WITH_TIMEOUT(count->text() != before, 2500);
        QVERIFY(shot(QStringLiteral("countdown-next-second")) != counting);

        screen->findChild<QPushButton *>("stopButton")->click();
        QVERIFY(!screen->isCounting());
        const QImage paused = shot(QStringLiteral("paused"));
        // Longer than one tick, so a count still running would change the picture.
        QTest::qWait(1300);
        QCOMPARE(shot(QStringLiteral("paused-later")), paused);

        screen->findChild<QPushButton *>("resumeButton")->click();
        QVERIFY(screen->isCounting());
        const QString frozen = count->text();
        QTRY_VERIFY_WITH_TIMEOUT(count->text() != frozen, 2500);
        QVERIFY(shot(QStringLiteral("resumed")) != paused);
        // One request for the pause and one for the resume.
        QCOMPARE(keeper.syncRequests().size(), 2);
    }
};

int main(int argc, char **argv)
{
    // Declared before the application, so it is destroyed after it and the display outlasts the
    // windows.
    XvfbServer xvfb;
    if (!xvfb.start()) {
        qCritical("Xvfb did not start");
        return 1;
    }
    QTemporaryDir root;
    // Root, display, platform and locale must be set before the application is constructed, as Qt
    // reads the last three while starting up.
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
    qputenv("DISPLAY", xvfb.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("LC_ALL", qgetenv("VYX_TRAYLET_LOCALE").isEmpty() ? QByteArray("en_US.UTF-8")
                                                              : qgetenv("VYX_TRAYLET_LOCALE"));
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
    TrayIconApplication app(argc, argv);
    TestTrayletXvfb test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trayletxvfb.moc"
