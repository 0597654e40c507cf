// The real console on its own X display, logged on to the real agent with the
// UPS simulator: a weekly schedule registered on the schedule screen is stored
// in the agent's scheduler.ini, listed and marked on the calendar after
// logging on again, and deleted from the list; an entry the agent finds taken
// asks before registering, and one not confirmed is not stored; a one-time
// schedule registered two to three minutes ahead is warned about and run
// through the shutdown sequence to the OS shutdown. What the page shows is read
// through the desktop's accessibility service, the calendars' days included;
// the list, the editor and the calendar are kept as screenshots in English,
// Japanese and Chinese.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "ShownControl.h"
#include "StoredSchedules.h"

#include <QtTest>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString SCREEN = QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER");
const QRect CONTENTS(200, 0, 800, 720);
constexpr int kWarningSeconds = 20;

// Points of the page, in main-window coordinates.
const QPoint REGISTER(919, 105);
const QPoint FIRST_ROW(522, 153);
const QPoint FIRST_ROW_DELETE(885, 153);
const QPoint WEEKLY(235, 415);
// The editor's stop date and time fields.
const QPoint YEAR_FIELD(296, 542);
const QPoint MONTH_FIELD(409, 542);
const QPoint DAY_FIELD(529, 542);
const QPoint HOUR_FIELD(291, 570);
const QPoint MINUTE_FIELD(385, 570);
const QPoint CALENDAR_BUTTON(945, 490);
// The button that pops up the exception date's calendar.
const QPoint EXCEPTION_CALENDAR_BUTTON(883, 449);
const QPoint SUBMIT(839, 687);
const QPoint CANCEL(929, 687);
// The weekday boxes, Sunday first.
const int WEEKDAY_X[] = {312, 360, 412, 458, 510, 558, 597};
constexpr int WEEKDAY_Y = 417;

} // namespace

class tst_ScheduleScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void weeklyScheduleIsStoredAndListed();
    void screensInEveryLanguage_data();
    void screensInEveryLanguage();
    void weeklyScheduleIsDeletedFromTheList();
    void scheduleFromTheConsoleRunsTheShutdown();
    void cleanup();

private:
    QStringList labels() { return tree.names(CONSOLE, QStringLiteral("label")); }
    // Why the last of them failed: what was read, and the screenshot.
    bool showsLabel(const QString &text, int timeoutMs = 30000)
    {
        return waitForLabel(tree, *session, CONSOLE, text,
                            QStringLiteral("no_label_") + QString(text).replace(' ', '_'), &why,
                            timeoutMs);
    }
    // The schedules the agent keeps in its settings file.
    QStringList storedSchedules() const;
    bool openPage();
    bool logOnAgain(const QString &locale = QString());
    // The stop time the editor shows for a new schedule, read from its
    // fields.
    QString editorTime();
    // Sets the stop date and time in the editor's fields with their keys,
    // as a user may.
    bool enterStop(const QDateTime &at);
    bool setField(const QPoint &field, int minimum, int value);
    // The days a shown calendar offers a screen reader: its buttons named
    // by a date, read back as dates (the English console runs in the C
    // locale).
    QList<QDate> shownDays();
    // Whether one calendar shows its six weeks, each day by its own date.
    bool showsOneCalendar();

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
    // A console started again does not join the accessibility bus that is
    // already up: after that only screenshots and the agent's file tell.
    bool treeReadable = true;
    QString why;
    // The weekly schedule: its days as the agent stores them and its time.
    int weeklyMask = 0;
    QString weeklyTime;
};

void tst_ScheduleScreens::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    QVERIFY(agent.installShutdownStub());
    // Short waits between the steps of the shutdown sequence.
    QVERIFY(agent.writeSettings(
        "ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
        {{"VERSION", "1.0.0"}, {"SHUTDOWN_DELAY_TIME", "1"}, {"WAIT_EXTERNAL_CMD_TIME", "1"}}));
    QVERIFY(
        agent.writeSettings("scheduler.ini", "SCHEDULER",
                            {{"VERSION", "1.0.0"},
                             {"PRE_SHUTDOWN_WARNING_SECONDS", QString::number(kWarningSeconds)}}));
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

QStringList tst_ScheduleScreens::storedSchedules() const
{
    return ::storedSchedules(session->agent().iniDir());
}

bool tst_ScheduleScreens::openPage()
{
    return session->openPage(SCREEN, CONTENTS) &&
           (!treeReadable || waitUntil([&] { return !labels().isEmpty(); }, 30000));
}

bool tst_ScheduleScreens::logOnAgain(const QString &locale)
{
    session->stopConsole();
    treeReadable = false;
    session->setLocale(locale);
    return session->startConsole() && session->logOn();
}

QString tst_ScheduleScreens::editorTime()
{
    // The number fields in order: year, month, day, hour, minute, then the
    // start-up delay's hours and minutes.
    // (named by their labels, holding their numbers).
    const QStringList fields = tree.texts(CONSOLE);
    const int year = fields.indexOf(QRegularExpression("^20[0-9][0-9]$"));
    if (year < 0 || fields.size() < year + 5)
        return QString();
    return QString("%1:%2")
        .arg(fields.at(year + 3).toInt(), 2, 10, QChar('0'))
        .arg(fields.at(year + 4).toInt(), 2, 10, QChar('0'));
}

bool tst_ScheduleScreens::setField(const QPoint &field, int minimum, int value)
{
    // The fields take no typing: the arrow keys step them, held at their
    // bounds, so first down to the smallest value and then up from it.
    return session->clickMain(field) && session->pressKey("Down", 100) &&
           session->pressKey("Up", value - minimum);
}

QList<QDate> tst_ScheduleScreens::shownDays()
{
    QList<QDate> days;
    for (const AccessibleTree::Node &node : tree.nodes(CONSOLE)) {
        const QDate day = QLocale::c().toDate(node.name, QLocale::LongFormat);
        if (node.role == QLatin1String("push button") && node.showing && day.isValid())
            days << day;
    }
    return days;
}

bool tst_ScheduleScreens::showsOneCalendar()
{
    const QList<QDate> days = shownDays();
    for (int i = 0; i < days.size(); ++i) {
        if (days.at(i) != days.first().addDays(i))
            return false;
    }
    return days.size() == 42;
}

bool tst_ScheduleScreens::enterStop(const QDateTime &at)
{
    return setField(YEAR_FIELD, 2016, at.date().year()) &&
           setField(MONTH_FIELD, 1, at.date().month()) && setField(DAY_FIELD, 1, at.date().day()) &&
           setField(HOUR_FIELD, 0, at.time().hour()) &&
           setField(MINUTE_FIELD, 0, at.time().minute());
}

void tst_ScheduleScreens::weeklyScheduleIsStoredAndListed()
{
    QVERIFY2(openPage(), qPrintable(session->lastError()));
    session->screenshot("01_empty_list");
    QVERIFY(session->clickMain(REGISTER));
    QVERIFY(waitUntil([&] { return !editorTime().isEmpty(); }, 20000));
    weeklyTime = editorTime();
    // Two days that are neither today nor tomorrow, so that the schedule
    // never comes due while the test runs.
    QVERIFY(session->clickMain(WEEKLY));
    const QDate today = QDate::currentDate();
    for (int ahead : {2, 3}) {
        const int day = today.addDays(ahead).dayOfWeek(); // Monday 1 .. Sunday 7
        weeklyMask |= 1 << (day - 1);
        QVERIFY(session->clickMain(QPoint(WEEKDAY_X[day % 7], WEEKDAY_Y)));
    }
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("02_weekly_entered");
    QVERIFY(session->clickMain(SUBMIT));
    QVERIFY2(waitUntil([&] { return storedSchedules().size() == 1; }, 20000),
             qPrintable(storedSchedules().join('\n')));
    const QString stored = storedSchedules().first();
    QVERIFY2(stored.contains(QString(",0,2,%1,").arg(weeklyMask)), qPrintable(stored));
    QVERIFY2(stored.contains(" " + weeklyTime + ","), qPrintable(stored));
    QVERIFY2(showsLabel(weeklyTime), qPrintable(why));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("03_weekly_listed");

    // The same days at the same time are taken: the agent asks first, and
    // without a yes nothing more is stored.
    QVERIFY(session->clickMain(REGISTER));
    QVERIFY(waitUntil([&] { return !editorTime().isEmpty(); }, 20000));
    // The editor starts at the present minute, which may have moved on.
    const QTime weekly = QTime::fromString(weeklyTime, "hh:mm");
    QVERIFY(setField(HOUR_FIELD, 0, weekly.hour()) && setField(MINUTE_FIELD, 0, weekly.minute()));
    QVERIFY2(waitUntil([&] { return editorTime() == weeklyTime; }, 20000),
             qPrintable(editorTime()));
    QVERIFY(session->clickMain(WEEKLY));
    for (int ahead : {2, 3})
        QVERIFY(
            session->clickMain(QPoint(WEEKDAY_X[today.addDays(ahead).dayOfWeek() % 7], WEEKDAY_Y)));
    QVERIFY(session->clickMain(SUBMIT));
    QCOMPARE(session->waitForMessageBox(), QStringLiteral("VYX"));
    session->screenshot("03b_overlap_question");
    QVERIFY(session->key("Escape"));
    QVERIFY(waitUntil([&] { return session->waitForMessageBox(500).isEmpty(); }, 10000));
    QCOMPARE(storedSchedules().size(), 1);
    QVERIFY(session->clickMain(CANCEL));
    QVERIFY(session->waitStill(CONTENTS));
    QCOMPARE(storedSchedules().size(), 1);

    // After logging on again the list and the calendar show it.
    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(openPage());
    QVERIFY2(showsLabel(QStringLiteral("Weekly")), qPrintable(why));
    QVERIFY2(showsLabel(weeklyTime), qPrintable(why));
    session->screenshot("04_listed_after_logon");
    QVERIFY(session->clickMain(REGISTER));
    QVERIFY(waitUntil([&] { return !editorTime().isEmpty(); }, 20000));
    QVERIFY(shownDays().isEmpty());
    QVERIFY(session->clickMain(CALENDAR_BUTTON));
    QVERIFY2(showsLabel(weeklyTime + " Off"), qPrintable(why));
    QVERIFY2(waitUntil([&] { return showsOneCalendar(); }, 20000),
             qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("05_calendar_after_logon");
    QVERIFY(session->clickMain(CALENDAR_BUTTON));
    QVERIFY(waitUntil([&] { return shownDays().isEmpty(); }, 20000));
    // The exception date's pop-up calendar, the same way.
    QVERIFY(session->clickMain(EXCEPTION_CALENDAR_BUTTON));
    QVERIFY2(waitUntil([&] { return showsOneCalendar(); }, 20000),
             qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("05b_exception_calendar");
    QVERIFY(session->clickMain(EXCEPTION_CALENDAR_BUTTON));
    QVERIFY(waitUntil([&] { return shownDays().isEmpty(); }, 20000));
    // Its Close button reaches below the editor, where Submit and Cancel
    // are: a click on its middle closes the calendar and keeps the editor.
    QVERIFY(session->clickMain(EXCEPTION_CALENDAR_BUTTON));
    QVERIFY(waitUntil([&] { return showsOneCalendar(); }, 20000));
    QRect closeButton;
    QVERIFY(waitUntil(
        [&] {
            for (const AccessibleTree::Node &node : tree.nodes(CONSOLE)) {
                if (node.role == QLatin1String("push button") && node.showing &&
                    node.name == QLatin1String("Close Calendar"))
                    closeButton = node.extents;
            }
            return !closeButton.isEmpty();
        },
        20000));
    QVERIFY2(
        closeButton.intersects(QRect(
            session->mainWindow().geometry.topLeft() + SUBMIT - QPoint(50, 15), QSize(200, 30))),
        "the Close button no longer reaches Submit and Cancel: the click proves nothing");
    QVERIFY(session->click(closeButton.center()));
    QVERIFY(waitUntil([&] { return shownDays().isEmpty(); }, 20000));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("05c_exception_calendar_closed");
    QVERIFY2(!editorTime().isEmpty(), "the editor was closed");
    QVERIFY(session->clickMain(CANCEL));
    QVERIFY(session->waitStill(CONTENTS));
}

void tst_ScheduleScreens::screensInEveryLanguage_data()
{
    ConsoleSession::addLanguageRows();
}

void tst_ScheduleScreens::screensInEveryLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    if (!locale.isEmpty())
        QVERIFY2(logOnAgain(locale), qPrintable(session->lastError()));
    QVERIFY(openPage());
    session->screenshot("10_list_" + tag);
    QVERIFY(session->clickMain(REGISTER));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("11_editor_" + tag);
    QVERIFY(session->clickMain(CALENDAR_BUTTON));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("12_calendar_" + tag);
    QVERIFY(session->clickMain(CALENDAR_BUTTON));
    QVERIFY(session->clickMain(CANCEL));
    QVERIFY(session->waitStill(CONTENTS));
}

void tst_ScheduleScreens::weeklyScheduleIsDeletedFromTheList()
{
    QVERIFY2(logOnAgain(), qPrintable(session->lastError()));
    QVERIFY(openPage());
    QCOMPARE(storedSchedules().size(), 1);
    const QImage listed = session->grab();
    QVERIFY(session->clickMain(FIRST_ROW));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("19_row_selected");
    QVERIFY(session->clickMain(FIRST_ROW_DELETE));
    const bool erased = waitUntil([&] { return storedSchedules().isEmpty(); }, 20000);
    if (!erased) {
        session->screenshot("19_not_deleted");
        qInfo().noquote() << session->consoleOutput().right(3000);
    }
    QVERIFY(erased);
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("20_deleted");
    // The row is gone: the page now looks as it did with no schedule.
    QVERIFY(session->grab() != listed);
}

// A one-time stop two to three minutes ahead, typed into the editor: the agent warns
// the warning time before it and runs the sequence to the OS shutdown.
void tst_ScheduleScreens::scheduleFromTheConsoleRunsTheShutdown()
{
    QVERIFY(openPage());
    QVERIFY(session->regionChanges(CONTENTS, [&] { return session->clickMain(REGISTER); }));
    QVERIFY(session->waitStill(CONTENTS));
    // Two to three minutes ahead, whatever the day and the hour: beyond the
    // warning and the minute check that comes first.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime thisMinute(now.date(), QTime(now.time().hour(), now.time().minute()));
    const QDateTime at = thisMinute.addSecs(180);
    QVERIFY(enterStop(at));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("30_one_time_entered");
    QVERIFY(session->clickMain(SUBMIT));
    QVERIFY2(waitUntil([&] { return storedSchedules().size() == 1; }, 20000),
             qPrintable(session->consoleOutput().right(2000)));
    QVERIFY2(storedSchedules().first().contains(",0,0,0,"), qPrintable(storedSchedules().first()));
    const QString when = at.toString("yyyy-MM-dd hh:mm");
    QVERIFY2(storedSchedules().first().contains(when), qPrintable(storedSchedules().first()));
    session->screenshot("31_one_time_listed");

    AgentFixture &agent = session->agent();
    // Bounded a minute past the run.
    const int bound = int(QDateTime::currentDateTime().msecsTo(at)) + 60000;
    QTRY_VERIFY_WITH_TIMEOUT(!agent.shutdownCalls().isEmpty(), bound);
    QCOMPARE(agent.shutdownCalls(), QStringList{"-h now"});
    const AgentFixture::Event warning = agent.firstEvent(2002);
    QCOMPARE(warning.id, 2002);
    QVERIFY(warning.detail.contains(when));
    const qint64 warnedBefore = warning.time.msecsTo(at);
    QVERIFY2(warnedBefore > (kWarningSeconds - 3) * 1000 &&
                 warnedBefore <= (kWarningSeconds + 1) * 1000,
             qPrintable(QString::number(warnedBefore)));
    // Warning, schedule run, external commands, scripts, OS shutdown.
    const QList<int> steps{2002, 3003, 3007, 1118, 3009};
    QCOMPARE(AgentFixture::firstAppearances(agent.eventIds(), steps), steps);
    session->screenshot("32_after_shutdown_sequence");
}

void tst_ScheduleScreens::cleanup()
{
    // A box a failed step left open would fail every later one.
    if (QTest::currentTestFailed())
        session->closeMessageBoxes();
}

QTEST_MAIN(tst_ScheduleScreens)
#include "tst_schedulescreens.moc"
