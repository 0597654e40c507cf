// The real console on its own X display, logged on to the real agent with the
// UPS simulator, whose disk fails every flush: a weekly schedule registered
// on the schedule screen cannot be saved, and the console says that the
// settings could not be saved, not that the store is full; the agent's file
// keeps no schedule. The message is read through the desktop's accessibility
// service.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "StoredSchedules.h"

#include <QtTest>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString SCREEN = QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER");
const QRect CONTENTS(200, 0, 800, 720);

// Points of the schedule page, in main-window coordinates.
const QPoint REGISTER(919, 105);
const QPoint WEEKLY(235, 415);
const QPoint SUBMIT(839, 687);
// The weekday boxes, Sunday first.
const int WEEKDAY_X[] = {312, 360, 412, 458, 510, 558, 597};
constexpr int WEEKDAY_Y = 417;

} // namespace

class tst_SettingsNotSaved : public QObject
{
    Q_OBJECT
private slots:
    void scheduleNotSavedIsToldAsSuch();

private:
    QStringList labels() { return tree.names(CONSOLE, QStringLiteral("label")); }
    QStringList storedSchedules() const;

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
};

QStringList tst_SettingsNotSaved::storedSchedules() const
{
    return ::storedSchedules(session->agent().iniDir());
}

void tst_SettingsNotSaved::scheduleNotSavedIsToldAsSuch()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    const QString failingDisk = agent.root() + "/failing-disk";
    agent.setAgentEnvironment("LD_PRELOAD", QStringLiteral(SLOW_FSYNC_LIBRARY));
    agent.setAgentEnvironment("SLOW_FSYNC_WHILE", failingDisk);
    agent.setAgentEnvironment("SLOW_FSYNC_MS", "0");
    agent.setAgentEnvironment("SLOW_FSYNC_FAIL", "1");
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY2(session->openPage(SCREEN, CONTENTS), qPrintable(session->lastError()));
    QVERIFY(waitUntil([&] { return !labels().isEmpty(); }, 30000));
    QVERIFY(storedSchedules().isEmpty());

    QVERIFY(session->clickMain(REGISTER));
    QVERIFY(session->waitStill(CONTENTS));
    // Two days that are neither today nor tomorrow, so that the schedule
    // never comes due while the test runs.
    QVERIFY(session->clickMain(WEEKLY));
    const QDate today = QDate::currentDate();
    for (int ahead : {2, 3})
        QVERIFY(
            session->clickMain(QPoint(WEEKDAY_X[today.addDays(ahead).dayOfWeek() % 7], WEEKDAY_Y)));
    QVERIFY(session->waitStill(CONTENTS));
    QFile marker(failingDisk);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    QVERIFY(session->clickMain(SUBMIT));

    QVERIFY(!session->waitForMessageBox(60000).isEmpty());
    const QString said = QStringLiteral("The settings could not be saved.");
    const bool told = waitUntil([&] { return labels().contains(said); }, 30000);
    session->screenshot("01_schedule_not_saved");
    QVERIFY2(told, qPrintable(labels().join(" | ")));
    QVERIFY(!labels().contains(QStringLiteral("The number of schedules exceeded 50.")));
    QVERIFY(session->closeMessageBox());
    QVERIFY(QFile::remove(failingDisk));
    QVERIFY(storedSchedules().isEmpty());
}

QTEST_MAIN(tst_SettingsNotSaved)
#include "tst_settingsnotsaved.moc"
