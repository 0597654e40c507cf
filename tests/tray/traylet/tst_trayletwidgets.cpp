// The tray icon's view, the shutdown countdown window and the schedule
// warning dialog on their own, with English texts and a scripted client; the
// windows' ticks are driven by hand. Also that each catalogue carries the
// texts.

#include "ICommuClient.h"
#include "ImportTranslation.h"
#include "ShutdownStartWarningDialog.h"
#include "ShutdownWarningScreen.h"
#include "TrayIconView.h"
#include "TrayletResources.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Each test builds a fresh view or window, feeds it a status, a count or a click, and reads the
// outcome back from labels found by object name, from getters or from signal spies. The expected
// strings are English catalogue texts, so the translators installed in initTestCase() have to be
// in place first. Most ticks are direct countDown() calls, which keeps the tests quick and their
// counts exact. A function ending in _data supplies the rows for the test of the same name. The
// declaration below lets balloons_data() carry icon values in a column.
Q_DECLARE_METATYPE(QSystemTrayIcon::MessageIcon)

namespace {

// Takes the place of the pipe client behind the countdown window: it notes what was asked and
// replies as the test dictates.
class ScriptedClient : public ICommuClient
{
public:
    // Read at the time of each request, so a test may change it between two clicks.
    bool answer = true;
    QList<shutdownWait> requests;
    bool setShutdownCountStatus(shutdownWait wait) override
    {
        // Noted before the reply is given, so a refused request shows up in the list too.
        requests.append(wait);
        return answer;
    }
};

// A missing label gives a null string, which makes a comparison with any real text fail instead of
// crashing the test.
QString labelText(QWidget *window, const char *name)
{
    QLabel *label = window->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

// Null if the window has no such button. The callers use the result at once, so the name must
// match the button's object name.
QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(name);
}

// Written out here rather than translated, so the catalogue text itself is checked. The wording
// does not change with the number: countLine(1) and countLine(29) both say "second".
QString countLine(int seconds)
{
    return QStringLiteral("%1 second until Shutdown Start").arg(seconds);
}

} // namespace

class TestTrayletWidgets : public QObject
{
    Q_OBJECT

    ImportTranslation own;
    // Both translators are members because installTranslator() keeps only the pointer: they have
    // to live as long as the tests that read translated texts.
    ImportTranslation events;

private slots:
    // QTest runs this once, before the first test. If a catalogue cannot be loaded, the failure
    // here keeps the other tests from running.
    void initTestCase()
    {
        initTrayletResources();
        QVERIFY(own.loadLanguageFile(QStringLiteral("Traylet_"), QStringLiteral("en_US")));
        QVERIFY(events.loadLanguageFile(QStringLiteral("logResource_"), QStringLiteral("en_US")));
        // Qt asks the translator installed last first, so "events" is searched before "own", and
        // "own" answers what the former does not have.
        QCoreApplication::installTranslator(&own);
        QCoreApplication::installTranslator(&events);
    }

    // One row is one lookup: the class name is the context and a symbolic key stands where the
    // source text usually does.
    void catalogues_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("en view") << "en_US"
                                 << "TrayIconView"
                                 << "UPS_NORMAL_RUN"
                                 << "Commercial Operation and Normal";
        QTest::newRow("ja view") << "ja_JP"
                                 << "TrayIconView"
                                 << "UPS_NORMAL_RUN"
                                 << "商用運転中 正常";
        QTest::newRow("zh view") << "zh_CN"
                                 << "TrayIconView"
                                 << "UPS_BACKUP_RUN"
                                 << "后备运行中";
        QTest::newRow("ja countdown") << "ja_JP"
                                      << "ShutdownWarningScreen"
                                      << "ShutdownCountMessage"
                                      << "シャットダウン開始まで %1 秒";
        QTest::newRow("zh countdown") << "zh_CN"
                                      << "ShutdownWarningScreen"
                                      << "Resume"
                                      << "继续执行";
        QTest::newRow("ja schedule") << "ja_JP"
                                     << "ShutdownStartWarningDialog"
                                     << "Close"
                                     << "閉じる";
        QTest::newRow("zh schedule") << "zh_CN"
                                     << "ShutdownStartWarningDialog"
                                     << "WarningStartSchedule"
                                     << "计划开始警告";
    }

    // Asks a catalogue of its own directly, not through tr(), so the English ones installed for
    // the whole run cannot fill in for a text missing from the row's language.
    void catalogues()
    {
        QFETCH(QString, locale);
        QFETCH(QString, context);
        QFETCH(QString, key);
        ImportTranslation catalogue;
        QVERIFY(catalogue.loadLanguageFile(QStringLiteral("Traylet_"), locale));
        QTEST(catalogue.translate(context.toUtf8().constData(), key.toUtf8().constData()), "text");
    }

    // View.

    void viewStartsWithTheStoppedAgent()
    {
        TrayIconView view;
        view.init();
        QCOMPARE(view.toolTip(), QStringLiteral("Agent Stop"));
        QCOMPARE(view.menuAction(TrayIconView::MENU_AGENT_START)->text(),
                 QStringLiteral("Agent Start"));
        // Exactly one of the two actions is on offer: a stopped agent can be started but not
        // stopped.
        QVERIFY(view.menuAction(TrayIconView::MENU_AGENT_START)->isEnabled());
        QVERIFY(!view.menuAction(TrayIconView::MENU_AGENT_STOP)->isEnabled());
        // init() prepares tool tip and menu but does not show the icon.
        QVERIFY(!view.isVisible());
        QSignalSpy starts(&view, &TrayIconView::signalSentrelStart);
        QSignalSpy stops(&view, &TrayIconView::signalSentrelStop);
        // trigger() does nothing on a disabled action, so this relies on the enabled state checked
        // above. The second spy proves that the start action is not wired to the stop signal.
        view.menuAction(TrayIconView::MENU_AGENT_START)->trigger();
        QCOMPARE(starts.size(), 1);
        QCOMPARE(stops.size(), 0);
    }

    // The menu lock and the service status are independent. A status that arrives while the menu
    // is locked changes the tool tip at once but enables nothing until the lock is lifted.
    void unavailableMenuStaysDisabledUntilReleased()
    {
        TrayIconView view;
        view.init();
        QAction *start = view.menuAction(TrayIconView::MENU_AGENT_START);
        QAction *stop = view.menuAction(TrayIconView::MENU_AGENT_STOP);
        view.setServiceCtrlMenuAvailable(false);
        QVERIFY(!start->isEnabled());
        // Status 1 would offer Stop in place of Start, so both actions are checked to be held back
        // by the lock.
        view.setServiceStatus(1);
        QVERIFY(!start->isEnabled());
        QVERIFY(!stop->isEnabled());
        QCOMPARE(view.toolTip(), QStringLiteral("Communication error"));
        view.setServiceCtrlMenuAvailable(true);
        // No further status is sent after the release: the actions now follow the status 1 that
        // was remembered while locked.
        QVERIFY(!start->isEnabled());
        QVERIFY(stop->isEnabled());
    }

    // In these rows the icon goes with the thousands of the id: 1xxx Information, 2xxx Warning,
    // 3xxx Critical, and no icon for 0, -3 and 4999.
    void balloons_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QSystemTrayIcon::MessageIcon>("icon");
        // The detail is appended to the event's text with no separator, so any space or bracket
        // has to come with the detail.
        QTest::newRow("1003 with detail") << 1003 << "(x)"
                                          << "Agent Start(x)" << QSystemTrayIcon::Information;
        QTest::newRow("1001") << 1001 << ""
                              << "Input power supply normal" << QSystemTrayIcon::Information;
        // An event may have no balloon at all: its message stays empty even though a detail was
        // given.
        QTest::newRow("1005: none") << 1005 << "detail"
                                    << "" << QSystemTrayIcon::Information;
        QTest::newRow("2001") << 2001 << ""
                              << "Power Failure" << QSystemTrayIcon::Warning;
        QTest::newRow("3001") << 3001 << ""
                              << "Battery Low" << QSystemTrayIcon::Critical;
        QTest::newRow("unknown 4999") << 4999 << ""
                                      << "EventID :4999 " << QSystemTrayIcon::NoIcon;
        // An id without a text falls back to "EventID :2999 " plus the detail, while the icon
        // still comes from the id.
        QTest::newRow("unknown 2999 keeps its icon")
            << 2999 << "d"
            << "EventID :2999 d" << QSystemTrayIcon::Warning;
        QTest::newRow("id 0: the detail alone") << 0 << "plain text"
                                                << "plain text" << QSystemTrayIcon::NoIcon;
        QTest::newRow("negative id, empty: none") << -3 << ""
                                                  << "" << QSystemTrayIcon::NoIcon;
        // Placeholders inside the detail must come out unchanged. Passing the detail through a
        // chain of arg() calls could replace them.
        QTest::newRow("detail with a placeholder")
            << 2001 << " %1 %2"
            << "Power Failure %1 %2" << QSystemTrayIcon::Warning;
    }

    // balloonFor() is static and works from id and detail alone, so no view or system tray is
    // needed.
    void balloons()
    {
        QFETCH(int, id);
        QFETCH(QString, detail);
        const TrayIconView::Balloon balloon = TrayIconView::balloonFor(id, detail);
        QTEST(balloon.message, "message");
        QTEST(balloon.icon, "icon");
    }

    // Countdown window.

    void countdownWindowBeforeAnyCount()
    {
        ScriptedClient client;
        ShutdownWarningScreen screen(&client);
        QVERIFY(screen.isHidden());
        QCOMPARE(labelText(&screen, "remainingBatteryLabel"),
                 QStringLiteral("Battery Level : --- %"));
        QCOMPARE(labelText(&screen, "remainingOperationTimeLabel"),
                 QStringLiteral("Remaining Operable Time : --- Seconds"));
        // Before the first count the label shows the raw -1, whereas the two battery lines above
        // show dashes for an unknown value.
        QCOMPARE(labelText(&screen, "shutdownCountLabel"), countLine(-1));
        // The window stays on top and offers no close button, so it cannot easily be covered or
        // dismissed while the count runs.
        QVERIFY(!(screen.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(screen.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    // A negative value means unknown and is shown as dashes. Zero is a real reading and must not
    // be taken for a missing one.
    void batteryLines_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("85") << 85 << "85";
        QTest::newRow("0 is a number") << 0 << "0";
        QTest::newRow("-1") << -1 << "---";
        QTest::newRow("-20") << -20 << "---";
    }

    // Both lines follow the same rule, so one value is given to both. The window gets no client
    // because nothing here sends a request.
    void batteryLines()
    {
        QFETCH(int, value);
        QFETCH(QString, shown);
        ShutdownWarningScreen screen(nullptr);
        screen.updateBattery(value);
        screen.updateOperationTime(value);
        QCOMPARE(labelText(&screen, "remainingBatteryLabel"),
                 QStringLiteral("Battery Level : %1 %").arg(shown));
        QCOMPARE(labelText(&screen, "remainingOperationTimeLabel"),
                 QStringLiteral("Remaining Operable Time : %1 Seconds").arg(shown));
    }

    // The tick that brings the count to zero already switches to the shutdown text, so "0 second"
    // is not shown on the way down. A start at 0 or below still counts, and needs one tick to get
    // there.
    void countdownTicksToTheShutdownDisplay_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("ticksToShutdown");
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("-5") << -5 << 1;
    }

    void countdownTicksToTheShutdownDisplay()
    {
        QFETCH(int, start);
        QFETCH(int, ticksToShutdown);
        ShutdownWarningScreen screen(nullptr);
        screen.startCountDown(start);
        QVERIFY(screen.isCounting());
        QCOMPARE(labelText(&screen, "shutdownCountLabel"), countLine(start));
        // From 3 the loop checks the labels 2 and 1, and the tick after it brings the shutdown
        // text. From 1, 0 or -5 the loop does not run at all.
        for (int tick = 1; tick < ticksToShutdown; ++tick) {
            screen.countDown();
            QCOMPARE(labelText(&screen, "shutdownCountLabel"), countLine(start - tick));
        }
        screen.countDown();
        QCOMPARE(labelText(&screen, "shutdownCountLabel"),
                 QStringLiteral("Processing shutdown operation"));
        QVERIFY(!screen.isCounting());
        QVERIFY(!button(&screen, "stopButton")->isEnabled());
        QVERIFY(!button(&screen, "resumeButton")->isEnabled());
    }

    // The one test here that leaves the tick to the window's own timer. A count of 1 needs a
    // single tick, and the limit leaves room for a slow machine.
    void countdownRunsOnItsTimer()
    {
        ShutdownWarningScreen screen(nullptr);
        screen.startCountDown(1);
        QTRY_COMPARE_WITH_TIMEOUT(labelText(&screen, "shutdownCountLabel"),
                                  QStringLiteral("Processing shutdown operation"), 2500);
    }

    // A repeated start is ignored while counting: 30 goes to 29 by the tick, and the 50 must not
    // replace it.
    void secondStartDuringACountdownKeepsTheCount()
    {
        ShutdownWarningScreen screen(nullptr);
        screen.startCountDown(30);
        screen.countDown();
        screen.startCountDown(50);
        QCOMPARE(screen.secondsLeft(), 29);
    }

    void pauseAndResume_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    // The window changes state only if the client accepts the request. A refused pause leaves it
    // counting, with Pause still enabled and no signal sent.
    void pauseAndResume()
    {
        QFETCH(bool, accepted);
        ScriptedClient client;
        client.answer = accepted;
        ShutdownWarningScreen screen(&client);
        QSignalSpy stopped(&screen, &ShutdownWarningScreen::stopped);
        QSignalSpy resumed(&screen, &ShutdownWarningScreen::resumed);
        screen.startCountDown(30);
        screen.countDown();
        button(&screen, "stopButton")->click();
        QCOMPARE(client.requests, QList<shutdownWait>{TrayPipeMessage::SHUTDOWN_WAIT_PAUSE});
        QCOMPARE(screen.isCounting(), !accepted);
        QCOMPARE(button(&screen, "stopButton")->isEnabled(), !accepted);
        QCOMPARE(button(&screen, "resumeButton")->isEnabled(), accepted);
        QCOMPARE(stopped.size(), accepted ? 1 : 0);
        QCOMPARE(screen.secondsLeft(), 29);
        if (!accepted)
            return;
        // Pause while paused asks nothing.
        QMetaObject::invokeMethod(&screen, "on_stopButton_clicked");
        // The slot was called by name because Pause is disabled by now and click() would do
        // nothing. The list still has one entry, so the slot itself checks the state.
        QCOMPARE(client.requests, QList<shutdownWait>{TrayPipeMessage::SHUTDOWN_WAIT_PAUSE});
        button(&screen, "resumeButton")->click();
        QCOMPARE(client.requests, (QList<shutdownWait>{TrayPipeMessage::SHUTDOWN_WAIT_PAUSE,
                                                       TrayPipeMessage::SHUTDOWN_WAIT_RESUME}));
        QVERIFY(screen.isCounting());
        QCOMPARE(resumed.size(), 1);
        // The count goes on from where it was frozen, 29 to 28, and does not start over at 30.
        screen.countDown();
        QCOMPARE(screen.secondsLeft(), 28);
    }

    // setCountDownPause() puts the window straight into the paused state at 40 without asking the
    // client, so the resume is the only request in the list.
    void refusedResumeKeepsTheCountFrozen()
    {
        ScriptedClient client;
        ShutdownWarningScreen screen(&client);
        screen.setCountDownPause(40);
        client.answer = false;
        button(&screen, "resumeButton")->click();
        QCOMPARE(client.requests, QList<shutdownWait>{TrayPipeMessage::SHUTDOWN_WAIT_RESUME});
        QVERIFY(!screen.isCounting());
        QVERIFY(button(&screen, "resumeButton")->isEnabled());
        QCOMPARE(labelText(&screen, "shutdownCountLabel"), countLine(40));
    }

    // Once the shutdown has started, later counts and clicks must not bring the window back to
    // counting. Only closeScreen() ends that state.
    void shutdownStartedIgnoresCountsAndButtons()
    {
        ScriptedClient client;
        ShutdownWarningScreen screen(&client);
        screen.startShutdown();
        // startShutdown() changes the state but does not open the window; that takes showScreen().
        QVERIFY(screen.isHidden());
        screen.startCountDown(30);
        QVERIFY(!screen.isCounting());
        screen.setCountDownPause(12);
        QVERIFY(screen.isShutdownStarted());
        button(&screen, "resumeButton")->click();
        QVERIFY(client.requests.isEmpty());
        screen.showScreen();
        QVERIFY(screen.isVisible());
        screen.closeScreen();
        QVERIFY(!screen.isShutdownStarted());
        // closeScreen() resets the count to -1 as well, after which a new countdown is accepted
        // again.
        QCOMPARE(screen.secondsLeft(), -1);
        screen.startCountDown(5);
        QVERIFY(screen.isCounting());
    }

    // close() goes through the close event, which the visible window refuses, so it returns false.
    // The program itself has to use closeScreen().
    void visibleCountdownWindowRefusesToClose()
    {
        ShutdownWarningScreen screen(nullptr);
        screen.startCountDown(30);
        screen.showScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QVERIFY(!screen.close());
        QVERIFY(screen.isVisible());
        screen.closeScreen();
        QVERIFY(screen.isHidden());
    }

    // Schedule warning dialog.

    void scheduleDialogCountsDown_data()
    {
        QTest::addColumn<int>("start");
        QTest::newRow("3") << 3;
        QTest::newRow("0") << 0;
        QTest::newRow("-4") << -4;
    }

    // Unlike the countdown window, this dialog shows 0 and hides on the tick after it. From 3 the
    // labels are 3, 2, 1 and 0, then it hides. From -4 the loop is skipped, the label shows -4 and
    // a single tick hides it.
    void scheduleDialogCountsDown()
    {
        QFETCH(int, start);
        ShutdownStartWarningDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Schedule Start Warning"));
        QVERIFY(!dialog.isModal());
        dialog.startCountDown(start);
        QVERIFY(dialog.isVisible());
        for (int shown = start; shown > 0; --shown) {
            QCOMPARE(labelText(&dialog, "label"),
                     QStringLiteral("%1 second until Schedule Shutdown Start").arg(shown));
            dialog.countDown();
        }
        QCOMPARE(labelText(&dialog, "label"),
                 QStringLiteral("%1 second until Schedule Shutdown Start").arg(qMin(start, 0)));
        QVERIFY(dialog.isVisible());
        dialog.countDown();
        QVERIFY(dialog.isHidden());
        QVERIFY(!dialog.isCounting());
        QCOMPARE(dialog.secondsLeft(), -1);
    }

    // A new count replaces the running one here, the opposite of the countdown window: 12, 11,
    // then 60 and 59.
    void scheduleDialogStartsOverWithANewCount()
    {
        ShutdownStartWarningDialog dialog;
        dialog.startCountDown(12);
        dialog.countDown();
        dialog.startCountDown(60);
        QCOMPARE(labelText(&dialog, "label"),
                 QStringLiteral("60 second until Schedule Shutdown Start"));
        dialog.countDown();
        QCOMPARE(dialog.secondsLeft(), 59);
    }

    void closedScheduleDialogCountsOnUnseen_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("close button") << true;
        QTest::newRow("title bar") << false;
    }

    // Closing only hides this dialog. The count runs on behind it, a tick does not bring it back,
    // and the next startCountDown() shows it again.
    void closedScheduleDialogCountsOnUnseen()
    {
        QFETCH(bool, byButton);
        ShutdownStartWarningDialog dialog;
        dialog.startCountDown(30);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (byButton)
            button(&dialog, "closeButton")->click();
        else
            QVERIFY(dialog.close());
        QVERIFY(dialog.isHidden());
        QVERIFY(dialog.isCounting());
        dialog.countDown();
        QCOMPARE(dialog.secondsLeft(), 29);
        QVERIFY(dialog.isHidden());
        dialog.startCountDown(10);
        QVERIFY(dialog.isVisible());
    }
};

// Widgets need a QApplication, which this macro creates before the test object and its
// translators.
QTEST_MAIN(TestTrayletWidgets)

#include "tst_trayletwidgets.moc"
