// The real console on its own X display, logged on to the real agent with the
// UPS simulator: the shutdown parameter pages show the parameters the agent
// stores and draw them as a time line that follows the values being edited,
// a submitted change lands in the agent's settings files and is shown again
// after logging off and on, and a submit the agent refuses changes nothing; a
// shutdown option ticked on the option page is stored and shown ticked after
// logging on again. What the page shows is read through the desktop's
// accessibility service; each step leaves a screenshot under artefacts/,
// both pages, the time line and the option page in English, Japanese and
// Chinese.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "ShownControl.h"

#include <QtTest>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString FULL = QStringLiteral("SCREEN_ID_SHUTDOWN_PARAMETER_SETTING");
const QString EASY = QStringLiteral("SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY");
const QString OPTIONS = QStringLiteral("SCREEN_ID_OPTION_SETTING");

// Points of the page, in main-window coordinates; the fields sit below the
// time line's section.
const int TIME_LINE = 290;
const QPoint WAIT_UP(505, 190 + TIME_LINE);
const QPoint OUTLET_A_UP(505, 335 + TIME_LINE);
const QPoint OUTLET_C_UP(505, 360 + TIME_LINE);
const QPoint SUBMIT(839, 413 + TIME_LINE);
const QPoint DETAILS(782, 168 + TIME_LINE);
const QRect CONTENTS(200, 0, 800, 730);
const QRect TIME_LINE_AREA(210, 140, 760, 240);
// The option page: the communication error box, its Submit.
const QPoint COM_ERROR_BOX(231, 316);
const QRect COM_ERROR_AREA(215, 296, 400, 40);
const QPoint OPTION_SUBMIT(839, 680);

} // namespace

class tst_ShutdownParamScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsTheStoredParameters();
    void submittedDelaysAreStoredAndReadBack();
    void refusedSubmitChangesNothing();
    void tickedOptionIsStoredAndReadBack();
    void pagesInEveryLanguage_data();
    void pagesInEveryLanguage();
    void cleanup();

private:
    // The page's number fields in order: power-failure delay, start delay,
    // script time, OS time, outlets A, C and B, maximum backup time.
    // What the text fields hold (they are named by their labels).
    QStringList fields() { return tree.texts(CONSOLE); }
    // The texts of the page, the time line's bars among them.
    // Why the last of them failed: what was read, and the screenshot.
    bool showsLabel(const QString &text, int timeoutMs = 30000)
    {
        return waitForLabel(tree, *session, CONSOLE, text,
                            QStringLiteral("no_label_") + QString(text).replace(' ', '_'), &why,
                            timeoutMs);
    }
    QImage area(const QRect &rect) { return session->area(rect); }
    bool showsFields(const QStringList &expected)
    {
        return waitUntil([&] { return fields() == expected; }, 30000);
    }
    // The notice, drawn in its own colour while it shows (two seconds).
    bool toastShown() { return session->toastShown(); }
    bool openPage(const QString &screenId) { return session->openPage(screenId, CONTENTS); }

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
    QString why;
};

void tst_ShutdownParamScreens::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    QVERIFY(agent.writeSettings("ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
                                {{"VERSION", "1.0.0"},
                                 {"WAIT_TIME", "240"},
                                 {"SHUTDOWN_DELAY_TIME", "60"},
                                 {"WAIT_EXTERNAL_CMD_TIME", "120"},
                                 {"SHUTDOWN_EXE_TIME", "180"}}));
    QVERIFY(agent.writeSettings("ShutdownUPSParam.ini", "SHUTDOWN_UPS_PARAM",
                                {{"VERSION", "1.0.0"},
                                 {"UPS_AUTO_STOP", "1"},
                                 {"CONCENT_A_OTHER_TIME", "600"},
                                 {"CONCENT_B_OTHER_TIME", "420"},
                                 {"CONCENT_C_OTHER_TIME", "0"}}));
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

void tst_ShutdownParamScreens::showsTheStoredParameters()
{
    QVERIFY2(openPage(FULL), qPrintable(session->lastError()));
    QVERIFY2(showsFields({"240", "60", "120", "180", "600", "0", "420", "0"}),
             qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    // The time line draws them: 4 minutes of delay, outlet A stopping 10
    // minutes and outlet B 7 minutes after the shutdown starts.
    QVERIFY2(showsLabel("4 min"), qPrintable(why));
    QVERIFY2(showsLabel("Time Until Output Stop 10 min"), qPrintable(why));
    QVERIFY2(showsLabel("Time Until Output Stop 7 min"), qPrintable(why));
    session->screenshot("01_stored_parameters");
    // The easy page shows the same.
    QVERIFY(openPage(EASY));
    QVERIFY(showsFields({"240", "60", "120", "180", "600", "0", "420", "0"}));
    session->screenshot("02_easy_page_stored_parameters");
}

void tst_ShutdownParamScreens::submittedDelaysAreStoredAndReadBack()
{
    QVERIFY(openPage(FULL));
    QVERIFY(showsFields({"240", "60", "120", "180", "600", "0", "420", "0"}));
    // One click each: the delay steps by 60 above 60 s, the outlets by 60.
    const QImage storedTimeLine = area(TIME_LINE_AREA);
    QVERIFY(session->clickMain(WAIT_UP));
    // The time line follows the delay at once.
    QVERIFY2(showsLabel("5 min"), qPrintable(why));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(area(TIME_LINE_AREA) != storedTimeLine);
    session->screenshot("03a_time_line_after_delay_change");
    QVERIFY(session->clickMain(OUTLET_A_UP));
    QVERIFY(session->clickMain(OUTLET_C_UP));
    QVERIFY2(showsFields({"300", "60", "120", "180", "660", "60", "420", "0"}),
             qPrintable(fields().join(' ')));
    session->screenshot("03_changed");
    QVERIFY(session->clickMain(SUBMIT));
    QVERIFY(waitUntil([&] { return toastShown(); }, 20000));
    QVERIFY(waitUntil(
        [&] { return session->agent().iniValue("ShutdownOSParam.ini", "WAIT_TIME") == "300"; },
        20000));
    QCOMPARE(session->agent().iniValue("ShutdownUPSParam.ini", "CONCENT_A_OTHER_TIME"),
             QStringLiteral("660"));
    QCOMPARE(session->agent().iniValue("ShutdownUPSParam.ini", "CONCENT_C_OTHER_TIME"),
             QStringLiteral("60"));
    QCOMPARE(session->agent().iniValue("ShutdownUPSParam.ini", "CONCENT_B_OTHER_TIME"),
             QStringLiteral("420"));
    QCOMPARE(session->agent().iniValue("ShutdownOSParam.ini", "SHUTDOWN_DELAY_TIME"),
             QStringLiteral("60"));
    session->waitStill(CONTENTS);
    session->screenshot("04_submitted");

    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(openPage(FULL));
    QVERIFY2(showsFields({"300", "60", "120", "180", "660", "60", "420", "0"}),
             qPrintable(fields().join(' ')));
    session->screenshot("05_read_back_after_logon");
}

// The agent cannot store the change (its settings file is in the way): the
// error popup shows, and the page and the files keep the agent's values.
void tst_ShutdownParamScreens::refusedSubmitChangesNothing()
{
    QVERIFY(openPage(FULL));
    QVERIFY(showsFields({"300", "60", "120", "180", "660", "60", "420", "0"}));
    const QString osFile = session->agent().iniDir() + "/ShutdownOSParam.ini";
    QVERIFY(QFile::rename(osFile, osFile + ".kept"));
    QVERIFY(QDir().mkpath(osFile + "/in-the-way"));

    QVERIFY(session->clickMain(WAIT_UP));
    QVERIFY(session->clickMain(OUTLET_A_UP));
    QVERIFY(showsFields({"360", "60", "120", "180", "720", "60", "420", "0"}));
    QVERIFY(session->clickMain(SUBMIT));
    // On a busy machine the console's wait box ("VYX" too) shows while the
    // agent's answer is on its way: the error popup is the one with the text.
    QVERIFY2(showsLabel(QStringLiteral("The settings could not be saved."), 60000),
             qPrintable(why));
    QCOMPARE(session->waitForMessageBox(), QStringLiteral("VYX"));
    session->screenshot("06_refused_error_popup");
    QVERIFY(!toastShown());
    QVERIFY(session->closeMessageBox());

    QVERIFY(QDir(osFile).removeRecursively());
    QVERIFY(QFile::rename(osFile + ".kept", osFile));
    // Shown again as the agent holds them; nothing was written.
    QVERIFY2(showsFields({"300", "60", "120", "180", "660", "60", "420", "0"}),
             qPrintable(fields().join(' ')));
    QCOMPARE(session->agent().iniValue("ShutdownOSParam.ini", "WAIT_TIME"), QStringLiteral("300"));
    QCOMPARE(session->agent().iniValue("ShutdownUPSParam.ini", "CONCENT_A_OTHER_TIME"),
             QStringLiteral("660"));
    // The agent still holds them: a fresh reading shows the same.
    QVERIFY(openPage(EASY));
    QVERIFY(showsFields({"300", "60", "120", "180", "660", "60", "420", "0"}));
}

// The agent starts with its default options (the first two on): ticking
// "communication error" and submitting stores it, and a new logon shows it
// ticked.
void tst_ShutdownParamScreens::tickedOptionIsStoredAndReadBack()
{
    QVERIFY2(openPage(OPTIONS), qPrintable(session->lastError()));
    session->screenshot("20_option_page");
    const QImage unticked = area(COM_ERROR_AREA);
    QVERIFY(session->clickMain(COM_ERROR_BOX));
    QVERIFY(waitUntil([&] { return area(COM_ERROR_AREA) != unticked; }, 10000));
    QVERIFY(session->waitStill(CONTENTS));
    const QImage ticked = area(COM_ERROR_AREA);
    QVERIFY(session->clickMain(OPTION_SUBMIT));
    QVERIFY(waitUntil([&] { return toastShown(); }, 20000));
    QVERIFY(waitUntil(
        [&] {
            return session->agent().iniValue("ShutdownOption.ini", "COMMUNICATION_ERROR") == "1";
        },
        20000));
    session->waitStill(CONTENTS);
    session->screenshot("21_option_submitted");

    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(openPage(OPTIONS));
    QCOMPARE(area(COM_ERROR_AREA), ticked);
    session->screenshot("22_option_read_back_after_logon");
}

void tst_ShutdownParamScreens::pagesInEveryLanguage_data()
{
    ConsoleSession::addLanguageRows();
}

void tst_ShutdownParamScreens::pagesInEveryLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    if (!locale.isEmpty())
        QVERIFY2(session->restartConsole(locale), qPrintable(session->lastError()));
    QVERIFY(openPage(FULL));
    session->screenshot("10_full_page_" + tag);
    // The time line redrawn for a longer delay (not submitted).
    const QImage stored = area(TIME_LINE_AREA);
    QVERIFY(session->clickMain(WAIT_UP));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(area(TIME_LINE_AREA) != stored);
    session->screenshot("13_time_line_after_delay_change_" + tag);
    QVERIFY(session->clickMain(DETAILS));
    auto listShown = [&] {
        for (const ConsoleSession::Window &window : session->visibleWindows()) {
            if (window.geometry.size() == QSize(400, 300))
                return window;
        }
        return ConsoleSession::Window();
    };
    QVERIFY(waitUntil([&] { return !listShown().id.isEmpty(); }, 20000));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("11_script_list_" + tag);
    // "Close", at the dialog's bottom right.
    QVERIFY(session->click(listShown().geometry.topLeft() + QPoint(350, 277)));
    QVERIFY(waitUntil([&] { return listShown().id.isEmpty(); }, 20000));
    QVERIFY(openPage(EASY));
    session->screenshot("12_easy_page_" + tag);
    QVERIFY(openPage(OPTIONS));
    session->screenshot("14_option_page_" + tag);
}

void tst_ShutdownParamScreens::cleanup()
{
    // A box a failed step left open would fail every later one.
    if (QTest::currentTestFailed())
        session->closeMessageBoxes();
}

QTEST_MAIN(tst_ShutdownParamScreens)
#include "tst_shutdownparamscreens.moc"
