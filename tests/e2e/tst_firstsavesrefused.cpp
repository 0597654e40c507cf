// A settings disk that refuses the saves the agent meets first (every flush
// fails, as on a full or failing disk). Battery dates entered for the first
// time are answered as not saved and never reach the UPS, which keeps
// "never set", as do the agent's files, also once the disk takes writes
// again and after a restart. A fresh data root whose start could not save
// the default accounts still lets Admin log on with the initial password,
// and the accounts file is written once the disk takes writes again. An
// administrator change refused on a fresh root is never in force.

#include "AgentFixture.h"
#include "ConsoleRecordExchange.h"
#include "DataClass.h"
#include "FailingFlushes.h"
#include "RecordMetaTypes.h"
#include "WaitUntil.h"

#include <QFile>
#include <QLocalSocket>
#include <QTest>

#include <climits>
#include <memory>

namespace {

using namespace FailingFlushes;

// Replies wait for the disk: the saves of the change and those queued
// before it.
constexpr int kReplyTimeoutMs = 90000;
// The agent finds the simulated UPS within a few of its one-second polls
// after the start; a loaded machine stretches them.
constexpr int kUpsFoundMs = 30000;
// One save of the accounts file, queued after a logon, on a loaded disk.
constexpr int kAccountsSavedMs = 30000;
// A line the agent logged, on its way through the agent's event loop and the
// log's writer thread to the file.
constexpr int kLoggedMs = 10000;

const char kUseStart[] = "20240101";
const char kReplaced[] = "20240201";
const char kNext[] = "20270201";

} // namespace

class TestFirstSavesRefused : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstBatteryDatesRefusedStayOffTheUps();
    void freshRootOnFullDiskLetsAdminLogOn();
    void freshRootKeepsTheDefaultAdminInfoAfterARefusedChange();

private:
    // The logon's result code, or INT_MIN when no reply came.
    int logOnResult(QIODevice *link);

    ConsoleRecordExchange m_console;
};

void TestFirstSavesRefused::initTestCase()
{
    registerRecordMetaTypes();
    m_console.init();
}

int TestFirstSavesRefused::logOnResult(QIODevice *link)
{
    const QList<ExternalCommunicationDataClass> reply = m_console.logOnReply(link);
    if (reply.size() != 1 || reply.first().getCommuError() != 0)
        return INT_MIN;
    bool ok = false;
    const int result = reply.first().commandClassMap().value("LOGIN_AGENT").result.toInt(&ok);
    return ok ? result : INT_MIN;
}

void TestFirstSavesRefused::firstBatteryDatesRefusedStayOffTheUps()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString failingDisk = failFlushesWhileMarked(fixture);
    // The simulated UPS starts with its battery dates never set.
    const QString scenario = fixture.scenarioCopy("on-line.scn", "");
    QVERIFY(!scenario.isEmpty());
    fixture.acceptSimulatorCommands();
    QVERIFY(fixture.startWithSimulator(scenario));
    QVERIFY2(fixture.waitForEvent(1002, kUpsFoundMs),
             fixture.agentOutput().right(3000).constData());

    auto link = std::make_unique<QLocalSocket>();
    QString upsId;
    const auto logOn = [&] {
        if (!ConsoleRecordExchange::connectLink(link.get()) || !m_console.logOn(link.get()))
            return false;
        return waitUntil(
            [&] {
                const QList<ExternalCommunicationDataClass> reply =
                    m_console.exchange(link.get(), "DATA_ID_UPS_LIST");
                if (reply.size() != 1 || reply.first().getCommuError() != 0)
                    return false;
                const QVariantList list = reply.first()
                                              .commandClassMap()
                                              .value("GET_UPS_LIST")
                                              .listMap.value("ITEM_UPS_LIST");
                if (list.isEmpty())
                    return false;
                upsId =
                    list.first().value<CommandClass>().itemMap.value("STRUCT_UPS_ID").toString();
                return !upsId.isEmpty();
            },
            kUpsFoundMs);
    };
    QVERIFY(logOn());
    // What the UPS Setting screen reads, the UPS's own readings, and the
    // agent's files.
    const auto screen = [&] {
        const QList<ExternalCommunicationDataClass> reply =
            m_console.exchange(link.get(), "DATA_ID_GET_BATTERY_CHANGE_DATE", {},
                               {{"GET_BATTERY_CHANGE_INFO", upsId}}, kReplyTimeoutMs);
        if (reply.size() != 1 || reply.first().getCommuError() != 0)
            return QString("no reply");
        const CommandClass found = reply.first().commandClassMap().value("GET_BATTERY_CHANGE_INFO");
        QStringList parts{found.result.toString()};
        for (auto it = found.itemMap.cbegin(); it != found.itemMap.cend(); ++it)
            parts << it.key() + "=" + it.value().toString();
        return parts.join(", ");
    };
    const auto ups = [&] {
        return "BRR " + fixture.upsAnswer("BRR") + ", UIR " + fixture.upsAnswer("UIR");
    };
    const auto files = [&] {
        return "replaced " + fixture.iniValue("UPSData.ini", "SET_DATA_BATTERY_REPLACE_DATE") +
               ", use start " + fixture.iniValue("UPSParam.ini", "PARAM_USED_START_DATE") +
               ", next " + fixture.iniValue("UPSParam.ini", "PARAM_NEXT_BATTERY_REPLACE_DATE");
    };
    const QString neverSet = "BRR 00000000, UIR 00000000";
    QCOMPARE(ups(), neverSet);
    const QString before = screen();
    QVERIFY2(before.startsWith("0, "), qPrintable(before));
    // The agent writes what it read of the UPS on its settings writer's
    // thread, after the UPS is listed: wait for that copy, not a moment.
    const QString filesBefore = "replaced 00000000, use start 00000000, next ";
    QTRY_COMPARE_WITH_TIMEOUT(files(), filesBefore, kUpsFoundMs);

    QVERIFY(createMarker(failingDisk));
    const QList<ExternalCommunicationDataClass> reply =
        m_console.exchange(link.get(), "DATA_ID_SET_UPS_BATTERY_CHANGE_INFO",
                           {{"ITEM_UPS_SETTING_SET_USE_START_DATE", kUseStart},
                            {"ITEM_UPS_SETTING_SET_BATTERY_REPLACEMENT_DATE", kReplaced},
                            {"ITEM_UPS_SETTING_SET_BATTERY_REPLACEMENT_LAST_DATE", kReplaced},
                            {"ITEM_UPS_SETTING_SET_BATTERY_REPLACEMENT_NEXT_DATE", kNext}},
                           {{"SET_UPS_BATTERY_CHANGE_INFO", upsId}}, kReplyTimeoutMs);
    QCOMPARE(reply.size(), 1);
    // "The settings could not be saved."
    QCOMPARE(reply.first().commandClassMap().value("SET_UPS_BATTERY_CHANGE_INFO").result.toInt(),
             -7);
    QCOMPARE(ups(), neverSet);
    QCOMPARE(screen(), before);
    QCOMPARE(files(), filesBefore);
    QVERIFY(QFile::remove(failingDisk));
    QCOMPARE(screen(), before);
    QCOMPARE(ups(), neverSet);
    link->abort();
    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(files(), filesBefore);
    QVERIFY2(fixture.diagnosticLog().contains("the battery dates were not sent to the UPS"),
             qPrintable(fixture.diagnosticLog().right(3000)));
    // The stop is logged after anything the change would have logged.
    QVERIFY(fixture.eventIds().contains(1004));
    QVERIFY(!fixture.eventIds().contains(1039));

    const int connected = int(fixture.eventIds().count(1002));
    QVERIFY(fixture.startAgent());
    QVERIFY2(waitUntil([&] { return fixture.eventIds().count(1002) > connected; }, kUpsFoundMs),
             fixture.agentOutput().right(3000).constData());
    link = std::make_unique<QLocalSocket>();
    QVERIFY(logOn());
    QCOMPARE(screen(), before);
    QCOMPARE(ups(), neverSet);
    QCOMPARE(files(), filesBefore);
    link->abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

void TestFirstSavesRefused::freshRootOnFullDiskLetsAdminLogOn()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString accounts = fixture.iniDir() + "/UserAccessSetting.ini";
    QCOMPARE(contentOf(accounts), QByteArray("missing"));
    const QString failingDisk = failFlushesWhileMarked(fixture);
    QVERIFY(createMarker(failingDisk));
    QVERIFY(fixture.startAgent());

    auto link = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(link.get()));
    QCOMPARE(logOnResult(link.get()), 0);
    const QList<ExternalCommunicationDataClass> list =
        m_console.exchange(link.get(), "DATA_ID_GET_USER_ACCESS_RIGHTS_LIST");
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first()
                 .commandClassMap()
                 .value("GET_USER_PERMISSION_LIST")
                 .listMap.value("ITEM_USER_ACCESS_PREMISSION_LIST")
                 .size(),
             1);
    QCOMPARE(contentOf(accounts), QByteArray("missing"));
    QVERIFY2(waitUntil(
                 [&] {
                     return fixture.diagnosticLog().contains(
                         "the default accounts could not be saved");
                 },
                 kLoggedMs),
             qPrintable("no \"the default accounts could not be saved\" in the diagnostic log; "
                        "its end:\n" +
                        fixture.diagnosticLog().right(3000)));

    // Space freed: the next logon has the accounts saved.
    QVERIFY(QFile::remove(failingDisk));
    QCOMPARE(int(m_console.exchange(link.get(), "DATA_ID_LOGOUT").value(0).getCommuError()), 0);
    link = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(link.get()));
    QCOMPARE(logOnResult(link.get()), 0);
    QVERIFY2(
        waitUntil([&] { return contentOf(accounts).contains("USER_ID=Admin"); }, kAccountsSavedMs),
        qPrintable(fixture.diagnosticLog().right(3000)));
    // The file is on the disk before the save's result is back on the
    // agent's main thread, which logs it; the log's own thread writes the
    // line after that.
    QVERIFY2(
        waitUntil([&] { return fixture.diagnosticLog().contains("the accounts are saved in"); },
                  kLoggedMs),
        qPrintable("no \"the accounts are saved in\" in the diagnostic log; its end:\n" +
                   fixture.diagnosticLog().right(3000)));
    link->abort();
    QCOMPARE(fixture.stopAgent(), 0);

    // The file holds them now.
    QVERIFY(fixture.startAgent());
    link = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(link.get()));
    QCOMPARE(logOnResult(link.get()), 0);
    link->abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

// A fresh data root whose disk refuses the first saves: the administrator
// change is answered as not saved and is not in force, neither when read
// back nor once the disk takes writes (the file then made holds the
// defaults) nor after a restart; no change is logged.
void TestFirstSavesRefused::freshRootKeepsTheDefaultAdminInfoAfterARefusedChange()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString adminFile = fixture.iniDir() + "/SystemInfoAdminInfo.ini";
    const QString failingDisk = failFlushesWhileMarked(fixture);
    QVERIFY(createMarker(failingDisk));
    QVERIFY(fixture.startAgent());
    auto link = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(link.get()) && m_console.logOn(link.get()));
    QCOMPARE(contentOf(adminFile), QByteArray("missing"));

    // The values read back; while the disk refuses, the read's own try to
    // make the missing file fails too, and its code says so.
    const auto readBack = [&] {
        const QList<ExternalCommunicationDataClass> reply =
            m_console.exchange(link.get(), "DATA_ID_GET_ADMIN_INFO", {}, {}, kReplyTimeoutMs);
        if (reply.size() != 1 || reply.first().getCommuError() != 0)
            return QString("no reply");
        const CommandClass found = reply.first().commandClassMap().value("GET_ADMIN_INFO");
        QStringList parts{found.result.toString()};
        for (auto it = found.itemMap.cbegin(); it != found.itemMap.cend(); ++it)
            parts << it.key() + "=" + it.value().toString();
        return parts.join(", ");
    };
    const QString defaults = "0, ITEM_GET_ADMIN_ADMINISTRATOR=, ITEM_GET_ADMIN_LOCATION=, "
                             "ITEM_GET_ADMIN_TEL_NUMBER=";
    const QList<ExternalCommunicationDataClass> reply =
        m_console.exchange(link.get(), "DATA_ID_SET_ADMIN_INFO",
                           {{"ITEM_SET_ADMIN_ADMINISTRATOR", "refused admin"},
                            {"ITEM_SET_ADMIN_LOCATION", "refused rack"},
                            {"ITEM_SET_ADMIN_TEL_NUMBER", "0999"}},
                           {}, kReplyTimeoutMs);
    QCOMPARE(reply.size(), 1);
    QCOMPARE(reply.first().commandClassMap().value("SET_ADMIN_INFO").result.toInt(), -7);
    QCOMPARE(readBack(), QString(defaults).replace(0, 1, "-7"));

    // The disk takes writes again: the next read makes the file, from the
    // defaults.
    QVERIFY(QFile::remove(failingDisk));
    QCOMPARE(readBack(), defaults);
    const QByteArray made = contentOf(adminFile);
    QVERIFY2(made.contains("ADMIN_INFO=") && !made.contains("refused"), made.constData());
    link->abort();
    QCOMPARE(fixture.stopAgent(), 0);
    QVERIFY2(!contentOf(adminFile).contains("refused"), contentOf(adminFile).constData());

    QVERIFY(fixture.startAgent());
    link = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(link.get()) && m_console.logOn(link.get()));
    QCOMPARE(readBack(), defaults);
    link->abort();
    QCOMPARE(fixture.stopAgent(), 0);
    QVERIFY(fixture.eventIds().contains(1004));
    QVERIFY(!fixture.eventIds().contains(1117));
}

QTEST_GUILESS_MAIN(TestFirstSavesRefused)
#include "tst_firstsavesrefused.moc"
