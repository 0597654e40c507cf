// The tray icon program against a fake Traykeeper over the real pipe pair:
// the display that each message sets, the countdown and schedule windows,
// the synchronous pause and resume with its cookie and 3 s bound, and
// malformed payloads. One application and one connection serve every case,
// as the program never reconnects; the last case drops the link.

#include "FakeTraykeeper.h"
#include "ShutdownStartWarningDialog.h"
#include "ShutdownWarningScreen.h"
#include "TrayIconApplication.h"

#include <QAction>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QImage equality needs the same size and format, so this and resourceImage() both convert to
// ARGB32 before the cases compare them.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage resourceImage(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Packs the values as 4-byte words in the host's byte order, as sendPair() does. A case can append
// loose bytes to reach an odd length: words({12, 77}) is 8 bytes, and 3 more make 11.
QByteArray words(std::initializer_list<uint32_t> values)
{
    QByteArray bytes;
    for (uint32_t value : values)
        bytes.append(reinterpret_cast<const char *>(&value), sizeof(value));
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the one it is named after. The order matters here: the startup case needs
// a display that no message has touched, and the case that breaks the link has to come last. The
// cases between them share the windows and the fake's growing lists, so they begin by setting the
// agent state they need and count requests from a mark taken on the way.
class TestTrayletApplication : public QObject
{
    Q_OBJECT

public:
    // The two windows belong to the application; only their pointers are kept, so the application
    // has to outlive this object.
    TestTrayletApplication(TrayIconApplication &app, FakeTraykeeper &keeper)
        : app(app), keeper(keeper), screen(app.shutdownWarningScreen()),
          dialog(app.scheduleWarningDialog())
    {
    }

private:
    TrayIconApplication &app;
    FakeTraykeeper &keeper;
    ShutdownWarningScreen *screen;
    ShutdownStartWarningDialog *dialog;
    // Starts far above the battery levels that the cases send themselves, such as 85, so a label
    // left by a case cannot pass for a mark.
    uint32_t syncMark = 1000;

    // A missing label gives a text that names it, so a failed comparison shows which one was not
    // found.
    QString text(QWidget *window, const char *name)
    {
        QLabel *label = window->findChild<QLabel *>(name);
        return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
    }
    QPushButton *button(const char *name) { return screen->findChild<QPushButton *>(name); }

    // Every message before this one has been handled once it returns true:
    // the battery line shows a number that only this call sends.
    bool sync()
    {
        // A new number for each call: the text left by the previous sync() cannot satisfy this
        // one.
        ++syncMark;
        if (!keeper.sendPair(4, syncMark, 0))
            return false;
        // The first call sends 1001 and waits for a line that ends in ": 1001 %".
        const QString wanted = QStringLiteral(": %1 %").arg(syncMark);
        // qWaitFor() keeps the event loop running, which the application needs to handle the
        // messages. It gives false after 5 s.
        return QTest::qWaitFor(
            [&] { return text(screen, "remainingBatteryLabel").endsWith(wanted); }, 5000);
    }

    // Brings the shared application to a known state: agent running, both windows hidden, no UPS
    // report yet. The stop is sent first because it closes the windows and forgets the last UPS
    // state; the start alone would leave them as the previous case did.
    void resetToRunningAgent()
    {
        // The previous case may have left the fake refusing or silent.
        keeper.setAnswer(FakeTraykeeper::AnswerAccept);
        keeper.sendCustom(1, 0);
        keeper.sendCustom(1, 1);
        QVERIFY(sync());
        QVERIFY(screen->isHidden());
        QVERIFY(dialog->isHidden());
    }

    void startCountdown(int seconds)
    {
        // Cause 1 is the power failure. The message arrives through the pipe some time later,
        // hence the two waits.
        keeper.sendPair(5, 1, uint32_t(seconds));
        QTRY_VERIFY_WITH_TIMEOUT(screen->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(screen->isCounting(), 5000);
    }

private slots:
    void startupAsksForTheAgentState()
    {
        QTRY_VERIFY_WITH_TIMEOUT(keeper.connected(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!keeper.customs().isEmpty(), 5000);
        // The very first message of the program, sent without any action by the user: id 0 with
        // value 0.
        QCOMPARE(keeper.customs().first(), (QPair<uint32_t, uint32_t>(0, 0)));
        // Before any report: the stopped agent.
        QCOMPARE(app.view().toolTip(), QStringLiteral("Agent Stop"));
        QCOMPARE(iconImage(app.view().icon()), resourceImage(":/images/stop.png"));
    }

    // Codes 1, 6 and 7 have a tooltip and icon of their own; the other six from 0 to 8 share the
    // normal display.
    void upsStateSetsTooltipAndIcon_data()
    {
        QTest::addColumn<uint32_t>("code");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("image");
        const QString normal = QStringLiteral("Commercial Operation and Normal");
        const QString run = QStringLiteral(":/images/run.png");
        QTest::newRow("0 on line") << 0u << normal << run;
        QTest::newRow("1 communication error")
            << 1u << QStringLiteral("Communication error") << QStringLiteral(":/images/warn.png");
        QTest::newRow("2 standby") << 2u << normal << run;
        QTest::newRow("3 waiting for shutdown") << 3u << normal << run;
        QTest::newRow("4 waiting for restart") << 4u << normal << run;
        QTest::newRow("5 shutting down") << 5u << normal << run;
        QTest::newRow("6 fault") << 6u << QStringLiteral("UPS Fault Status")
                                 << QStringLiteral(":/images/abnormal.png");
        QTest::newRow("7 on battery")
            << 7u << QStringLiteral("Backing up") << QStringLiteral(":/images/backup_run.png");
        QTest::newRow("8 testing") << 8u << normal << run;
    }

    void upsStateSetsTooltipAndIcon()
    {
        QFETCH(uint32_t, code);
        QFETCH(QString, tooltip);
        QFETCH(QString, image);
        resetToRunningAgent();
        // After a stop the agent shows the communication error until a report.
        QCOMPARE(app.view().toolTip(), QStringLiteral("Communication error"));
        // Row 1 expects the tooltip that is already shown after the reset, so it proves that the
        // report leaves it there; the other rows prove a change.
        keeper.sendCustom(3, code);
        QVERIFY(sync());
        QCOMPARE(app.view().toolTip(), tooltip);
        QCOMPARE(iconImage(app.view().icon()), resourceImage(image));
    }

    // 9 is the first code past the known ones, and uint32_t(-1) is 4294967295, which turns
    // negative when read as a signed int.
    void unknownUpsStateKeepsTheDisplay_data()
    {
        QTest::addColumn<uint32_t>("code");
        QTest::newRow("9") << 9u;
        QTest::newRow("-1") << uint32_t(-1);
        QTest::newRow("1000") << 1000u;
    }

    void unknownUpsStateKeepsTheDisplay()
    {
        QFETCH(uint32_t, code);
        resetToRunningAgent();
        // State 7 comes first because its display differs from the one after a reset: "Backing up"
        // at the end can only mean that the unknown code was ignored.
        keeper.sendCustom(3, 7);
        keeper.sendCustom(3, code);
        QVERIFY(sync());
        QCOMPARE(app.view().toolTip(), QStringLiteral("Backing up"));
    }

    // A UPS report that comes while the agent is stopped is remembered but not shown. The stop is
    // sent before the report, since a stop sets the state back to the communication error.
    void upsStateWaitsForTheRunningAgent()
    {
        keeper.sendCustom(1, 0);
        keeper.sendCustom(3, 7);
        QVERIFY(sync());
        QCOMPARE(app.view().toolTip(), QStringLiteral("Agent Stop"));
        QCOMPARE(iconImage(app.view().icon()), resourceImage(":/images/stop.png"));
        // No second report is sent: the start alone brings out the state 7 received earlier.
        keeper.sendCustom(1, 1);
        QVERIFY(sync());
        QCOMPARE(app.view().toolTip(), QStringLiteral("Backing up"));
    }

    void menuEntriesSendRequests()
    {
        resetToRunningAgent();
        QAction *start = app.view().menuAction(TrayIconView::MENU_AGENT_START);
        QAction *stop = app.view().menuAction(TrayIconView::MENU_AGENT_STOP);
        QVERIFY(!start->isEnabled());
        QVERIFY(stop->isEnabled());
        // The fake's list runs on from case to case, so only what is added from here on counts.
        const int before = keeper.customs().size();
        stop->trigger();
        // The fake only records the stop request, so the case itself reports the agent as stopped.
        // That report is what enables the start entry.
        keeper.sendCustom(1, 0);
        QVERIFY(sync());
        QVERIFY(start->isEnabled());
        QVERIFY(!stop->isEnabled());
        start->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(keeper.customs().size(), before + 2, 5000);
        // Stop arrives as {2, 0} and start as {1, 0}, in the order of the clicks.
        QCOMPARE(keeper.customs().mid(before), (QList<QPair<uint32_t, uint32_t>>{{2, 0}, {1, 0}}));
    }

    void agentStopClosesBothWindows()
    {
        resetToRunningAgent();
        // A normal state first, so that the communication error found at the end comes from the
        // stop.
        keeper.sendCustom(3, 0);
        startCountdown(30);
        keeper.sendCustom(9, 30); // a state report: the agent counts down
        keeper.sendCustom(11, 60);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 5000);
        // While the agent counts down, the menu does not offer to stop it.
        QVERIFY(!app.view().menuAction(TrayIconView::MENU_AGENT_STOP)->isEnabled());

        keeper.sendCustom(1, 0);
        QVERIFY(sync());
        QVERIFY(screen->isHidden());
        QVERIFY(!screen->isCounting());
        QVERIFY(dialog->isHidden());
        QVERIFY(!dialog->isCounting());
        QCOMPARE(app.view().toolTip(), QStringLiteral("Agent Stop"));
        // The tooltip speaks only of the stopped agent, so the state underneath is read from the
        // view.
        QCOMPARE(app.view().upsStatus(), int(UPS_STATE_COMMUNICATION_ERROR));
        QVERIFY(app.view().menuAction(TrayIconView::MENU_AGENT_START)->isEnabled());
        QVERIFY(!app.view().menuAction(TrayIconView::MENU_AGENT_STOP)->isEnabled());
    }

    void countdownOpensWithTitleByCause_data()
    {
        QTest::addColumn<uint32_t>("cause");
        QTest::addColumn<QString>("title");
        QTest::newRow("power failure") << 1u << QStringLiteral("Power failure");
        QTest::newRow("communication error") << 2u << QStringLiteral("Communication error");
        // A cause other than 1 and 2 still opens the window, with an empty title.
        QTest::newRow("other cause") << 3u << QString();
    }

    void countdownOpensWithTitleByCause()
    {
        QFETCH(uint32_t, cause);
        QFETCH(QString, title);
        resetToRunningAgent();
        // Sent directly because startCountdown() has a fixed cause.
        keeper.sendPair(5, cause, 30);
        QTRY_VERIFY_WITH_TIMEOUT(screen->isVisible(), 5000);
        QCOMPARE(screen->windowTitle(), title);
        // Read as soon as the window is seen, before the first tick takes 30 to 29.
        QCOMPARE(text(screen, "shutdownCountLabel"),
                 QStringLiteral("30 second until Shutdown Start"));
        QTRY_COMPARE_WITH_TIMEOUT(text(screen, "shutdownCountLabel"),
                                  QStringLiteral("29 second until Shutdown Start"), 2500);
        // Message 6 ends the countdown and hides the window.
        keeper.sendCustom(6, 0);
        QVERIFY(sync());
        QVERIFY(screen->isHidden());
    }

    void batteryPushUpdatesTheLines()
    {
        resetToRunningAgent();
        startCountdown(30);
        keeper.sendPair(4, 85, 300);
        QTRY_COMPARE_WITH_TIMEOUT(text(screen, "remainingBatteryLabel"),
                                  QStringLiteral("Battery Level : 85 %"), 5000);
        // No second wait is needed: both values came in the same message as the line above.
        QCOMPARE(text(screen, "remainingOperationTimeLabel"),
                 QStringLiteral("Remaining Operable Time : 300 Seconds"));
    }

    // Messages 9 and 10 report a countdown that is already under way, 9 a running one and 10 a
    // paused one. Either has to put the window into the right state without a message 5 before it.
    void stateReportShowsPausedOrRunningCountdown()
    {
        resetToRunningAgent();
        // Opens the window from hidden, standing at 37 with only Resume on offer.
        keeper.sendCustom(10, 37);
        QTRY_VERIFY_WITH_TIMEOUT(screen->isVisible(), 5000);
        QCOMPARE(text(screen, "shutdownCountLabel"),
                 QStringLiteral("37 second until Shutdown Start"));
        QVERIFY(!screen->isCounting());
        QVERIFY(button("resumeButton")->isEnabled());
        QVERIFY(!button("stopButton")->isEnabled());
        QVERIFY(!app.view().menuAction(TrayIconView::MENU_AGENT_START)->isEnabled());
        // The same window changes over to counting, from the reported 20 and not from the 37 it
        // stood at.
        keeper.sendCustom(9, 20);
        QTRY_VERIFY_WITH_TIMEOUT(screen->isCounting(), 5000);
        QCOMPARE(screen->secondsLeft(), 20);
        QVERIFY(button("stopButton")->isEnabled());
    }

    // Message 7 starts the shutdown: the window stays open with a fixed text and both buttons off,
    // while the schedule window closes. Message 8 ends it and gives the menu back.
    void shutdownStartAndComplete()
    {
        resetToRunningAgent();
        startCountdown(30);
        // Opened only so that message 7 has a schedule window to close.
        keeper.sendCustom(11, 60);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 5000);
        keeper.sendCustom(7, 0);
        QVERIFY(sync());
        QCOMPARE(text(screen, "shutdownCountLabel"),
                 QStringLiteral("Processing shutdown operation"));
        QVERIFY(screen->isVisible());
        QVERIFY(!button("stopButton")->isEnabled());
        QVERIFY(!button("resumeButton")->isEnabled());
        QVERIFY(dialog->isHidden());
        QVERIFY(!app.view().menuAction(TrayIconView::MENU_AGENT_STOP)->isEnabled());
        // A new countdown is not taken while the shutdown runs.
        keeper.sendPair(5, 1, 50);
        // The wait makes the check count: without it the old text might only mean that message 5
        // had not arrived yet.
        QVERIFY(sync());
        QCOMPARE(text(screen, "shutdownCountLabel"),
                 QStringLiteral("Processing shutdown operation"));
        keeper.sendCustom(8, 0);
        QVERIFY(sync());
        QVERIFY(screen->isHidden());
        QVERIFY(app.view().menuAction(TrayIconView::MENU_AGENT_STOP)->isEnabled());
    }

    void pauseAndResumeRoundTripWithTheCookie()
    {
        resetToRunningAgent();
        startCountdown(30);
        // Requests of earlier cases stay in the list and are skipped below.
        const int before = keeper.syncRequests().size();
        QElapsedTimer clock;
        clock.start();
        button("stopButton")->click();
        // The click returns when the request is settled. Less than 2 s shows that the answer was
        // taken, as a request without one runs to the 3 s bound.
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(!screen->isCounting());
        QVERIFY(!button("stopButton")->isEnabled());
        QVERIFY(button("resumeButton")->isEnabled());
        const int frozen = screen->secondsLeft();
        // Longer than one tick, so a countdown that still ran would show a smaller number.
        QTest::qWait(1200);
        QCOMPARE(screen->secondsLeft(), frozen);

        button("resumeButton")->click();
        QVERIFY(screen->isCounting());
        QVERIFY(button("stopButton")->isEnabled());
        // Counting goes on from where it stood: paused at 30, the next number is 29.
        QTRY_COMPARE_WITH_TIMEOUT(screen->secondsLeft(), frozen - 1, 2500);

        const QList<FakeTraykeeper::SyncRequest> requests = keeper.syncRequests().mid(before);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].size, 12u);
        QCOMPARE(requests[0].wait, uint32_t(TrayPipeMessage::SHUTDOWN_WAIT_PAUSE));
        QCOMPARE(requests[1].wait, uint32_t(TrayPipeMessage::SHUTDOWN_WAIT_RESUME));
        // Each request takes the next cookie, which is how an answer is matched to its request.
        QCOMPARE(requests[1].cookie, requests[0].cookie + 1);
    }

    void pauseNotAcceptedChangesNothing_data()
    {
        QTest::addColumn<int>("answer");
        // Whether the click lasts for the whole bound. A refusal is an answer and ends the wait
        // early; silence and an answer with a foreign cookie do not.
        QTest::addColumn<bool>("waitsFull");
        QTest::newRow("refused") << int(FakeTraykeeper::AnswerRefuse) << false;
        QTest::newRow("no answer") << int(FakeTraykeeper::AnswerSilent) << true;
        QTest::newRow("answer for another cookie")
            << int(FakeTraykeeper::AnswerOtherCookie) << true;
    }

    void pauseNotAcceptedChangesNothing()
    {
        QFETCH(int, answer);
        QFETCH(bool, waitsFull);
        resetToRunningAgent();
        // 30 s is well beyond the longest wait, so the countdown cannot run out during the click.
        startCountdown(30);
        keeper.setAnswer(FakeTraykeeper::Answer(answer));
        QElapsedTimer clock;
        clock.start();
        button("stopButton")->click();
        const qint64 waited = clock.elapsed();
        if (waitsFull) {
            // The bound of 3 s with some room: 100 ms below for the clock and 1.5 s above for a
            // busy machine.
            QVERIFY2(waited >= 2900 && waited < 4500, QByteArray::number(waited).constData());
        } else {
            QVERIFY2(waited < 2000, QByteArray::number(waited).constData());
        }
        // The countdown and its buttons are as before the click, so the user can try again.
        QVERIFY(screen->isCounting());
        QVERIFY(button("stopButton")->isEnabled());
        QVERIFY(!button("resumeButton")->isEnabled());

        // A late answer to the request that gave up does nothing, and the
        // next request gets its own answer.
        const uint32_t cookie = keeper.syncRequests().last().cookie;
        // Result 1 would pause the countdown if it were still accepted. After sync() it has been
        // handled, and the countdown runs on.
        keeper.answerLate(cookie, 1);
        QVERIFY(sync());
        QVERIFY(screen->isCounting());
        keeper.setAnswer(FakeTraykeeper::AnswerAccept);
        button("stopButton")->click();
        QVERIFY(!screen->isCounting());
        // The request that gave up has used up its cookie, so the late answer could not match this
        // one: after cookie 7 comes 8.
        QCOMPARE(keeper.syncRequests().last().cookie, cookie + 1);
    }

    // From 2 the label goes over 1 to 0, where the window is still shown. It hides on the tick
    // after that, which leaves secondsLeft() at -1.
    void scheduleDialogCountsToZeroAndHides()
    {
        resetToRunningAgent();
        keeper.sendCustom(11, 2);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 5000);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Schedule Start Warning"));
        QCOMPARE(text(dialog, "label"), QStringLiteral("2 second until Schedule Shutdown Start"));
        // Two ticks from 2 to 0, with 1.5 s to spare.
        QTRY_COMPARE_WITH_TIMEOUT(text(dialog, "label"),
                                  QStringLiteral("0 second until Schedule Shutdown Start"), 3500);
        QVERIFY(dialog->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isHidden(), 2500);
        QCOMPARE(dialog->secondsLeft(), -1);
        QVERIFY(!dialog->isCounting());
    }

    // A negative count: the scheduled shutdown will not come; the countdown
    // closes at once.
    void scheduleDialogClosesWhenTheRunIsCancelled()
    {
        resetToRunningAgent();
        keeper.sendCustom(11, 300);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 5000);
        // -1 travels as the unsigned word 4294967295 and has to be read as signed again at the
        // other end.
        keeper.sendCustom(11, uint32_t(-1));
        // Closed, not counted on from -1 until its next tick.
        bool shownNegative = false;
        // The comma expression looks at the label in each poll before it asks whether the window
        // is hidden, and |= keeps a single sighting of a minus sign.
        QTRY_VERIFY_WITH_TIMEOUT(
            (shownNegative |= text(dialog, "label").startsWith("-"), dialog->isHidden()), 2000);
        QVERIFY(!shownNegative);
        QVERIFY(!dialog->isCounting());
    }

    // Payloads that are too short for their message or announce more than they carry. Messages 4,
    // 5 and 13 take three words, 12 bytes.
    void malformedPayloadsAreDropped_data()
    {
        QTest::addColumn<uint32_t>("id");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("battery, empty") << 4u << QByteArray();
        QTest::newRow("battery, 1 byte") << 4u << QByteArray(1, '\x55');
        // 8 + 3 = 11 bytes, one short; if it were read all the same, the battery line would show
        // 77.
        QTest::newRow("battery, 11 bytes") << 4u << words({12, 77}).append(3, '\0');
        QTest::newRow("countdown, 8 bytes") << 5u << words({12, 1});
        QTest::newRow("event, 11 bytes") << 12u << words({13, 2001}).append(3, '\0');
        // The third word announces 6 characters but only 5 follow the 12 bytes in front of them.
        QTest::newRow("event, text past the end")
            << 12u << words({13 + 5, 2001, 6}).append("abcde", 5);
        // A length check that adds in 32 bits would wrap: 0xFFFFFFF8 + 13 gives 5, less than the
        // 13 bytes present.
        QTest::newRow("event, length near 2^32")
            << 12u << words({13, 2001, 0xFFFFFFF8u}).append('\0');
        QTest::newRow("sync answer, 8 bytes") << 13u << words({12, 0});
        QTest::newRow("sync answer, empty") << 13u << QByteArray();
    }

    void malformedPayloadsAreDropped()
    {
        QFETCH(uint32_t, id);
        QFETCH(QByteArray, payload);
        resetToRunningAgent();
        // The line still shows the mark of the sync() in the reset. Another sync() would overwrite
        // it, so the case waits for a UPS state instead.
        const QString battery = text(screen, "remainingBatteryLabel");
        QVERIFY(keeper.sendData(id, payload));
        // Something the tray icon handles afterwards shows it lives on.
        keeper.sendCustom(3, 6);
        // State 6 was sent after the bad payload, so once its tooltip shows, the payload has been
        // dealt with.
        QTRY_COMPARE_WITH_TIMEOUT(app.view().toolTip(), QStringLiteral("UPS Fault Status"), 5000);
        // A short message 5 must not have opened the countdown.
        QVERIFY(screen->isHidden());
        QCOMPARE(text(screen, "remainingBatteryLabel"), battery);
    }

    // Last: the link is gone afterwards.
    void oversizedFrameDropsTheLink()
    {
        resetToRunningAgent();
        // 65537 bytes announced, one more than 64 KiB, and no data behind the header: the length
        // alone has to make the program drop the link.
        QVERIFY(keeper.sendRawDataHeader(12, 64 * 1024 + 1));
        // Seen from the fake's side, through its PipeClosed().
        QTRY_VERIFY_WITH_TIMEOUT(keeper.closed(), 5000);
        // Gives the application's event loop time to handle the loss before its windows are
        // checked.
        QTest::qWait(200);
        QVERIFY(screen->isHidden());
        // The windows keep working without the link.
        dialog->startCountDown(5);
        QVERIFY(dialog->isVisible());
        dialog->closeCoutDown();
    }
};

// The order is fixed: the environment is set first, then the fake creates the pipes, and only then
// the application starts and finds them.
int main(int argc, char **argv)
{
    // Declared first and so destroyed last, when the application and the fake no longer use the
    // directory.
    QTemporaryDir root;
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
    // The cases compare English texts, so the locale is set before the application is built.
    qputenv("LC_ALL", "en_US.UTF-8");
    // The program's own info lines would drown the test's report.
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
    FakeTraykeeper keeper;
    if (!root.isValid() || !keeper.start()) {
        // Without the pipes no case could pass, so the program ends here instead of letting each
        // one time out.
        qCritical("cannot create the tray pipes");
        return 1;
    }
    TrayIconApplication app(argc, argv);
    app.init();
    app.start();
    TestTrayletApplication test(app, keeper);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trayletapplication.moc"
