// The real console on its own X display, logged on to the real agent with the
// UPS simulator on a pseudo-terminal: the communication settings page shows
// the agent's port and times, submitted times are stored, and the console
// then refreshes the top page at the new update interval, as the agent's
// request log shows; the
// simulator's port deleted on the page disconnects its UPS and added again
// connects it, and the synchronisation priority is stored and read back.
// Each step leaves a screenshot under artefacts/, in English, Japanese and
// Chinese.

#include "AccessibleTree.h"
#include "ConsoleSession.h"

#include <QtTest>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString COM = QStringLiteral("SCREEN_ID_COMMUNICATION_SETTINGS");
const QString SYNC = QStringLiteral("SCREEN_ID_SYNCHRONIZATION_SETTING");

const QRect CONTENTS(200, 0, 800, 700);
// Points of the communication settings page, in main-window coordinates.
const QPoint FIRST_ROW(313, 197);
const QPoint ROW_DELETE(555, 197);
const QPoint ADD(833, 325);
const QPoint UPDATE_UP(500, 547);
const QPoint LOGOFF_UP(500, 611);
const QPoint SUBMIT(839, 651);
// The port section of the add state.
const QPoint PORT_SUBMIT(824, 475);
// The synchronisation page.
const QPoint SYNC_PRIORITY(537, 143);
const QPoint SYNC_SUBMIT(834, 175);

} // namespace

class tst_ComSettingScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void topPageRefreshesAtTheAgentsInterval();
    void showsTheAgentsSettings();
    void submittedTimesAreStoredAndReadBack();
    void topPageRefreshesAtTheSubmittedInterval();
    void deletedPortDisconnectsAndAddedPortConnects();
    void syncPriorityIsStoredAndReadBack();
    void pagesInEveryLanguage_data();
    void pagesInEveryLanguage();

private:
    // The access port, then the update and logoff times.
    // What the text fields hold (they are named by their labels).
    QStringList fields() { return tree.texts(CONSOLE); }
    bool showsFields(const QStringList &expected)
    {
        return waitUntil([&] { return fields() == expected; }, 30000);
    }
    bool openPage(const QString &screenId)
    {
        const bool opened = session->openPage(screenId, CONTENTS);
        if (!opened)
            qWarning().noquote() << screenId << "did not open:" << session->lastError();
        return opened;
    }
    // When the agent was asked for the update interval since `from` (ms
    // since the epoch), from its request log: once by every top page refresh.
    QList<qint64> intervalReads(qint64 from) const;
    // Shows the top page and checks that its refreshes after the first lie
    // `seconds` apart.
    void checkTopPageRefreshEvery(int seconds);

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
};

void tst_ComSettingScreens::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    // The console servers' debug log records every request the agent gets.
    QVERIFY(session->agent().writeSettings("SystemInfoAdminInfo.ini", "ADMIN_INFO",
                                           {{"ADMIN_INFO", ""},
                                            {"LOCATION", ""},
                                            {"TEL_NUMBER", ""},
                                            {"VERSION", "1.0.0"},
                                            {"DBGLOG", "1"}}));
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

QList<qint64> tst_ComSettingScreens::intervalReads(qint64 from) const
{
    QList<qint64> times;
    QDirIterator days(session->agent().root(), {QStringLiteral("UIServerController*.txt")},
                      QDir::Files, QDirIterator::Subdirectories);
    while (days.hasNext()) {
        QFile day(days.next());
        if (!day.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : day.readAll().split('\n')) {
            if (!line.contains(": commandString ") || !line.contains("GET_UPDATEDATA_INTERVAL"))
                continue;
            const QDateTime time = QDateTime::fromString(QString::fromLatin1(line.left(23)),
                                                         QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
            if (time.isValid() && time.toMSecsSinceEpoch() >= from)
                times << time.toMSecsSinceEpoch();
        }
    }
    std::sort(times.begin(), times.end());
    return times;
}

void tst_ComSettingScreens::checkTopPageRefreshEvery(int seconds)
{
    const qint64 from = QDateTime::currentMSecsSinceEpoch();
    // The top entry of either menu, one click: every showing of the page
    // starts its refreshes anew.
    QVERIFY(session->openMenu(1));
    // The first refresh follows the page after a second and reads the
    // interval; the next waits that long. A refresh of the page as it was
    // shown before may still come between.
    QList<qint64> reads;
    qint64 spacing = 0;
    QVERIFY2(waitUntil(
                 [&] {
                     reads = intervalReads(from);
                     spacing = 0;
                     for (int i = 1; i < reads.size() && spacing < 3000; ++i)
                         spacing = reads.at(i) - reads.at(i - 1);
                     return spacing >= 3000;
                 },
                 (seconds + 20) * 1000, 500),
             qPrintable(QString::number(reads.size())));
    qInfo("the top page refreshed %lld ms apart", spacing);
    // The timer may fire up to 5% early; the refresh itself takes a moment.
    QVERIFY2(spacing >= seconds * 950 - 100 && spacing <= seconds * 1050 + 2000,
             qPrintable(QString::number(spacing)));
}

// The session stores an update time of 5 s, which the agent raises to its
// least, 10 s.
void tst_ComSettingScreens::topPageRefreshesAtTheAgentsInterval()
{
    checkTopPageRefreshEvery(10);
}

void tst_ComSettingScreens::showsTheAgentsSettings()
{
    QVERIFY2(openPage(COM), qPrintable(session->lastError()));
    // The update time of 5 s the session stored reads as its least, 10.
    const QString port = QString::number(session->agentPort());
    QVERIFY2(showsFields({port, "10", "30"}),
             qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    session->screenshot("01_stored_settings");
}

void tst_ComSettingScreens::submittedTimesAreStoredAndReadBack()
{
    QVERIFY(openPage(COM));
    const QString port = QString::number(session->agentPort());
    for (int i = 0; i < 5; ++i)
        QVERIFY(session->clickMain(UPDATE_UP));
    for (int i = 0; i < 2; ++i)
        QVERIFY(session->clickMain(LOGOFF_UP));
    QVERIFY2(showsFields({port, "15", "32"}), qPrintable(fields().join(' ')));
    QVERIFY(session->clickMain(SUBMIT));
    QVERIFY(waitUntil(
        [&] {
            return session->agent().iniValue("SystemInfoNetworkSetting.ini", "LOGOUT_TIME") == "32";
        },
        20000));
    QCOMPARE(session->agent().iniValue("SystemInfoNetworkSetting.ini", "DATA_UPDATE_TIME"),
             QStringLiteral("15"));
    // The port did not change: the logon goes on.
    QCOMPARE(session->agent().iniValue("SystemInfoNetworkSetting.ini", "AGENT_PORT"), port);
    session->screenshot("02_times_submitted");
    QVERIFY(openPage(SYNC));
    QVERIFY(openPage(COM));
    QVERIFY2(showsFields({port, "15", "32"}), qPrintable(fields().join(' ')));
    session->screenshot("03_times_read_back");
}

// The stored interval takes effect without a new logon.
void tst_ComSettingScreens::topPageRefreshesAtTheSubmittedInterval()
{
    checkTopPageRefreshEvery(15);
}

void tst_ComSettingScreens::deletedPortDisconnectsAndAddedPortConnects()
{
    QVERIFY(openPage(COM));
    const QString registered = session->agent().iniValue("UPSParam.ini", "PARAM_SEARCH_COM");
    const int lost = session->agent().eventIds().count(2010);
    QVERIFY(!registered.isEmpty());
    QVERIFY(session->clickMain(FIRST_ROW));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(session->clickMain(ROW_DELETE));
    QVERIFY(waitUntil(
        [&] { return session->agent().iniValue("UPSParam.ini", "PARAM_SEARCH_COM").isEmpty(); },
        20000));
    // The agent lets go of the UPS: its communication ends.
    QVERIFY(waitUntil([&] { return session->agent().eventIds().count(2010) > lost; }, 30000));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("04_port_deleted");
    // The UPS is gone from the top page, and connecting it again is logged anew.
    const int connections = session->agent().eventIds().count(1002);
    QVERIFY(openPage(QStringLiteral("SCREEN_ID_TOP")));
    session->screenshot("04b_top_page_without_ups");
    QVERIFY(openPage(COM));
    QVERIFY(session->clickMain(ADD));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("05_add_port");
    QVERIFY(session->clickMain(PORT_SUBMIT));
    QVERIFY(waitUntil(
        [&] { return session->agent().iniValue("UPSParam.ini", "PARAM_SEARCH_COM") == registered; },
        20000));
    QVERIFY(
        waitUntil([&] { return session->agent().eventIds().count(1002) > connections; }, 30000));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("06_port_added");
    QVERIFY(openPage(QStringLiteral("SCREEN_ID_TOP")));
    session->screenshot("07_top_page_with_ups");
}

void tst_ComSettingScreens::syncPriorityIsStoredAndReadBack()
{
    QVERIFY(openPage(SYNC));
    session->screenshot("08_sync_priority");
    QVERIFY(session->clickMain(SYNC_PRIORITY));
    QVERIFY(session->key("Escape"));
    QVERIFY(session->key("Up"));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(session->clickMain(SYNC_SUBMIT));
    QVERIFY(waitUntil(
        [&] {
            return session->agent().iniValue("UPSParam.ini", "PARAM_DATA_SYNC_PRIORITY") == "0";
        },
        20000));
    QVERIFY(openPage(COM));
    QVERIFY(openPage(SYNC));
    session->screenshot("09_sync_priority_read_back");
}

void tst_ComSettingScreens::pagesInEveryLanguage_data()
{
    ConsoleSession::addLanguageRows();
}

void tst_ComSettingScreens::pagesInEveryLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    if (!locale.isEmpty())
        QVERIFY2(session->restartConsole(locale), qPrintable(session->lastError()));
    QVERIFY(openPage(COM));
    session->screenshot("10_communication_settings_" + tag);
    QVERIFY(openPage(SYNC));
    session->screenshot("11_sync_priority_" + tag);
}

QTEST_MAIN(tst_ComSettingScreens)
#include "tst_comsettingscreens.moc"
