// The real console on its own X display, logged on to the real agent with the
// UPS simulator, whose disk fails every flush: a change made on a settings
// screen cannot be saved, and the console says that the settings could not
// be saved, not that the store is full or that an error occurred; the agent's
// file keeps what it held and the event log tells of no change. A weekly
// schedule registered on the schedule screen, a script's name changed on the
// script screen, and an event ticked on the event-action screen. The message
// is read through the desktop's accessibility service.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "LocalEventScript.h"
#include "ShownControl.h"

#include <QtTest>

#include <QMap>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QRect CONTENTS(200, 0, 800, 720);

// Points of the schedule page, in main-window coordinates.
const QPoint SCHEDULE_REGISTER(919, 105);
const QPoint SCHEDULE_WEEKLY(235, 415);
const QPoint SCHEDULE_SUBMIT(839, 687);
// The weekday boxes, Sunday first.
const int WEEKDAY_X[] = {312, 360, 412, 458, 510, 558, 597};
constexpr int WEEKDAY_Y = 417;

// Points of the script page: the first script's row and its Modify button,
// the name field, Submit.
const QPoint SCRIPT_ROW(300, 157);
const QPoint SCRIPT_MODIFY(775, 157);
const QPoint SCRIPT_NAME(658, 408);
const QPoint SCRIPT_SUBMIT(839, 702);

// Points of the event-action page: the first script's row, its Modify
// button, Submit.
const QPoint ACTION_SCRIPT(400, 153);
const QPoint ACTION_MODIFY(933, 153);
const QPoint ACTION_SUBMIT(839, 603);

} // namespace

class tst_SettingsNotSaved : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void notSavedIsToldAsSuch_data();
    void notSavedIsToldAsSuch();
    void cleanup();

private:
    QStringList labels() { return tree.names(CONSOLE, QStringLiteral("label")); }
    QByteArray stored(const QString &file) const;
    // Each makes its change on its page, up to the submit that the failing
    // disk refuses.
    bool registerSchedule();
    bool renameScript();
    bool tickAnEvent();

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
    QString failingDisk;
};

QByteArray tst_SettingsNotSaved::stored(const QString &file) const
{
    QFile ini(session->agent().iniDir() + "/" + file);
    return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray("(missing)");
}

void tst_SettingsNotSaved::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    failingDisk = agent.root() + "/failing-disk";
    agent.setAgentEnvironment("LD_PRELOAD", QStringLiteral(SLOW_FSYNC_LIBRARY));
    agent.setAgentEnvironment("SLOW_FSYNC_WHILE", failingDisk);
    agent.setAgentEnvironment("SLOW_FSYNC_MS", "0");
    agent.setAgentEnvironment("SLOW_FSYNC_FAIL", "1");
    // A local script, run on events only, for the script and event-action
    // pages.
    QVERIFY(storeLocalEventScript(agent, QStringLiteral("local"), "#!/bin/bash\nexit 0\n"));
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

bool tst_SettingsNotSaved::registerSchedule()
{
    if (!session->openPage(QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER"), CONTENTS) ||
        !waitUntil([&] { return !labels().isEmpty(); }, 30000) ||
        !session->clickMain(SCHEDULE_REGISTER) || !session->waitStill(CONTENTS) ||
        !session->clickMain(SCHEDULE_WEEKLY))
        return false;
    // Two days that are neither today nor tomorrow, so that the schedule
    // never comes due while the test runs.
    const QDate today = QDate::currentDate();
    for (int ahead : {2, 3}) {
        if (!session->clickMain(QPoint(WEEKDAY_X[today.addDays(ahead).dayOfWeek() % 7], WEEKDAY_Y)))
            return false;
    }
    return session->waitStill(CONTENTS);
}

bool tst_SettingsNotSaved::renameScript()
{
    return session->openPage(QStringLiteral("SCREEN_ID_SCRIPT_SETTING"), CONTENTS) &&
           session->clickMain(SCRIPT_ROW) && session->clickMain(SCRIPT_MODIFY) &&
           session->waitStill(CONTENTS) && session->clickMain(SCRIPT_NAME) &&
           session->type(QStringLiteral("2"));
}

bool tst_SettingsNotSaved::tickAnEvent()
{
    return session->openPage(QStringLiteral("SCREEN_ID_ACTION_SETTING"), CONTENTS) &&
           session->clickMain(ACTION_SCRIPT) && session->waitStill(CONTENTS) &&
           session->clickMain(ACTION_MODIFY) && session->waitStill(CONTENTS) &&
           clickShownControl(*session, tree, CONSOLE, QStringLiteral("check box"),
                             QStringLiteral("Input power supply normal"),
                             session->mainWindow().geometry) &&
           session->waitStill(CONTENTS);
}

void tst_SettingsNotSaved::notSavedIsToldAsSuch_data()
{
    QTest::addColumn<QPoint>("submit");
    QTest::addColumn<QString>("file");
    // The events that would report the change.
    QTest::addColumn<QList<int>>("events");
    // What the console must not say instead.
    QTest::addColumn<QString>("notSaid");
    QTest::newRow("schedule") << SCHEDULE_SUBMIT << "scheduler.ini"
                              << QList<int>{1026, 1027, 1028, 1124}
                              << "The number of schedules exceeded 50.";
    QTest::newRow("script") << SCRIPT_SUBMIT << "script1.ini" << QList<int>{1108}
                            << "An error occurs.";
    QTest::newRow("event action") << ACTION_SUBMIT << "script1.ini" << QList<int>{}
                                  << "An error occurs.";
}

void tst_SettingsNotSaved::notSavedIsToldAsSuch()
{
    QFETCH(QPoint, submit);
    QFETCH(QString, file);
    QFETCH(QList<int>, events);
    QFETCH(QString, notSaid);
    using Steps = bool (tst_SettingsNotSaved::*)();
    const QMap<QString, Steps> steps{{"schedule", &tst_SettingsNotSaved::registerSchedule},
                                     {"script", &tst_SettingsNotSaved::renameScript},
                                     {"event action", &tst_SettingsNotSaved::tickAnEvent}};
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    // From the top page, which closes the menu's groups a row before opened.
    QVERIFY2(session->openPage(QStringLiteral("SCREEN_ID_TOP"), CONTENTS),
             qPrintable(session->lastError()));
    const bool changed = (this->*steps.value(row))();
    session->screenshot(QString(row).replace(' ', '_') + "_changed");
    QVERIFY2(changed, qPrintable(session->lastError()));
    const QByteArray before = stored(file);
    QFile marker(failingDisk);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    QVERIFY(session->clickMain(submit));

    QVERIFY(!session->waitForMessageBox(60000).isEmpty());
    const QString shot = QString(row).replace(' ', '_') + "_not_saved";
    QString why;
    QList<AccessibleTree::Node> read;
    QVERIFY2(waitForLabel(tree, *session, CONSOLE,
                          QStringLiteral("The settings could not be saved."), shot, &why, 30000,
                          &read),
             qPrintable(why));
    session->screenshot(shot);
    for (const AccessibleTree::Node &node : qAsConst(read)) {
        if (node.role == QLatin1String("label"))
            QVERIFY2(node.name != notSaid, qPrintable(namesRead(tree, read, node.role)));
    }
    QVERIFY(session->closeMessageBox());
    QVERIFY(QFile::remove(failingDisk));
    QCOMPARE(stored(file), before);
    for (int event : events)
        QVERIFY2(!session->agent().eventIds().contains(event), qPrintable(QString::number(event)));
}

void tst_SettingsNotSaved::cleanup()
{
    // A row that failed half-way leaves the disk failing or its message
    // open; the next row starts on a working disk and the page.
    QFile::remove(failingDisk);
    QVERIFY(session->closeMessageBoxes());
}

QTEST_MAIN(tst_SettingsNotSaved)
#include "tst_settingsnotsaved.moc"
