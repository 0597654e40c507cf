// On a disk whose flushes take seconds, a console saving settings again and
// again does not hold the agent's watch of the UPS: the mains failure is
// logged within the usual detection time and the countdown ends on time,
// while each save is answered once it is on the disk, and a save still on
// its way when the agent is told to stop is on the disk when it has stopped.
// The agent's main thread never waits for a flush. A console's first save
// after a start waits only for its own file: the start rewrites no file it
// leaves as it was. A setting the disk refuses, answered as not saved, is not
// left in force: the console reads the previous value back, and no event
// reports it, in any settings group, also once the disk takes writes again
// and after a restart; a UPS setting is put back on the UPS too.

#include "AgentFixture.h"
#include "ConsoleRecordExchange.h"
#include "DataClass.h"
#include "FailingFlushes.h"
#include "RecordMetaTypes.h"
#include "WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <climits>
#include <csignal>
#include <memory>

#include <sys/types.h>

namespace {

using namespace FailingFlushes;

constexpr int kCountdownS = 10;
constexpr int kSlowFsyncMs = 1500;
// The UPS is polled every second; a flush on the main thread would hold the
// log of the failure for a save's two flushes.
constexpr qint64 kDetectionMs = 4000;
constexpr qint64 kCountdownSlackMs = 2000;
// Replies wait for the disk: a save's own two flushes, and those of the saves
// queued before it, the agent's own of the power failure among them.
constexpr int kReplyTimeoutMs = 90000;
// The agent's copy of what it read of the UPS waits for the saves a fresh
// start queued before it, each with its flushes on a loaded disk.
constexpr int kUpsCopiedMs = 30000;
const char kSaveId[] = "DATA_ID_SET_ADMIN_INFO";
const char kSaveCommand[] = "SET_ADMIN_INFO";
const char kAdminItem[] = "ITEM_SET_ADMIN_ADMINISTRATOR";

} // namespace

class TestSettingsOnSlowDisk : public QObject
{
    Q_OBJECT

private slots:
    void powerFailureOnTimeWhileSettingsAreSaved();
    void firstSaveAfterAStartWaitsForItsOwnFile_data();
    void firstSaveAfterAStartWaitsForItsOwnFile();
    void settingRefusedByTheDiskIsReadBackAsBefore();
    void changeRefusedByTheDiskIsNotMade_data();
    void changeRefusedByTheDiskIsNotMade();
    void upsSettingRefusedByTheDiskIsPutBackOnTheUps_data();
    void upsSettingRefusedByTheDiskIsPutBackOnTheUps();

private:
    bool sendSave(QLocalSocket *link);
    // The save's result, or INT_MIN when no reply came.
    int saveResult(QLocalSocket *link);
    // The flushes the slowed disk has seen: the thread that made each, and
    // the file it flushed.
    QList<QPair<qint64, QString>> slowFlushes(const AgentFixture &fixture) const;

    ConsoleRecordExchange m_console;
    int m_saves = 0;
};

bool TestSettingsOnSlowDisk::sendSave(QLocalSocket *link)
{
    ++m_saves;
    return m_console.send(link, kSaveId,
                          {{kAdminItem, QString("admin %1").arg(m_saves)},
                           {"ITEM_SET_ADMIN_LOCATION", "rack 4"},
                           {"ITEM_SET_ADMIN_TEL_NUMBER", "0123"}});
}

int TestSettingsOnSlowDisk::saveResult(QLocalSocket *link)
{
    const QList<ExternalCommunicationDataClass> reply =
        ConsoleRecordExchange::receive(link, kReplyTimeoutMs);
    if (reply.size() != 1 || reply.first().getCommuError() != 0) {
        qWarning("save %d: %d records, error %d", m_saves, int(reply.size()),
                 reply.isEmpty() ? 0 : int(reply.first().getCommuError()));
        return INT_MIN;
    }
    bool ok = false;
    const int result = reply.first().commandClassMap().value(kSaveCommand).result.toInt(&ok);
    return ok ? result : INT_MIN;
}

QList<QPair<qint64, QString>> TestSettingsOnSlowDisk::slowFlushes(const AgentFixture &fixture) const
{
    static const QRegularExpression line(
        "^slowfsync: \\w+\\(\\d+\\) on thread (\\d+), \\d+ ms: (.*)$",
        QRegularExpression::MultilineOption);
    QList<QPair<qint64, QString>> flushes;
    auto match = line.globalMatch(QString::fromUtf8(fixture.agentOutput()));
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        flushes << qMakePair(found.captured(1).toLongLong(), found.captured(2));
    }
    return flushes;
}

void TestSettingsOnSlowDisk::powerFailureOnTimeWhileSettingsAreSaved()
{
    registerRecordMetaTypes();
    m_console.init();
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeShutdownTimes(kCountdownS, 1, 1, 600));
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString slowDisk = fixture.root() + "/slow-disk";
    fixture.setAgentEnvironment("LD_PRELOAD", QStringLiteral(SLOW_FSYNC_LIBRARY));
    fixture.setAgentEnvironment("SLOW_FSYNC_WHILE", slowDisk);
    fixture.setAgentEnvironment("SLOW_FSYNC_MS", QString::number(kSlowFsyncMs));
    // A slow drain: the battery outlasts the countdown.
    const QString scenario = fixture.scenarioCopy("on-line.scn", "drain 0.1");
    QVERIFY(!scenario.isEmpty());
    fixture.acceptSimulatorCommands();
    QVERIFY(fixture.startWithSimulator(scenario));
    QVERIFY2(fixture.waitForEvent(1002, 30000), fixture.agentOutput().right(3000).constData());

    QLocalSocket link;
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && m_console.logOn(&link));
    // One save on the quick disk: what the start queued is on the disk now.
    QVERIFY(sendSave(&link));
    QCOMPARE(saveResult(&link), 0);

    QFile marker(slowDisk);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(sendSave(&link));
    qint64 sentMs = clock.elapsed();
    // The save waits for the disk; the mains fail meanwhile.
    QVERIFY2(waitUntil([&] { return !slowFlushes(fixture).isEmpty(); }, 30000, 20),
             fixture.agentOutput().right(3000).constData());
    const QDateTime mainsOff = QDateTime::currentDateTime();
    QVERIFY(fixture.simulatorCommand("at 0 mains off"));

    // Saves one after the other until the countdown has ended; the last may
    // still be on its way then.
    QList<qint64> replyMs;
    QDateTime lastAnswered;
    bool onItsWay = true;
    const auto countdownEnded = [&] { return fixture.firstEvent(3002, 2001).id == 3002; };
    while (waitUntil([&] { return link.bytesAvailable() > 0 || countdownEnded(); }, kReplyTimeoutMs,
                     20) &&
           link.bytesAvailable() > 0) {
        const int result = saveResult(&link);
        onItsWay = false;
        QVERIFY2(result == 0, qPrintable(QString("save %1 gave %2\n").arg(m_saves).arg(result) +
                                         QString::fromUtf8(fixture.agentOutput().right(4000))));
        replyMs << clock.elapsed() - sentMs;
        lastAnswered = QDateTime::currentDateTime();
        // Answered once on the disk, never before.
        QVERIFY2(replyMs.last() >= kSlowFsyncMs, qPrintable(QString::number(replyMs.last())));
        if (countdownEnded())
            break;
        sentMs = clock.elapsed();
        QVERIFY(sendSave(&link));
        onItsWay = true;
    }
    // A save was on its way over the countdown's end, or answered during it.
    const bool savedDuringCountdown = onItsWay || lastAnswered > fixture.firstEvent(2001).time;

    const AgentFixture::Event failure = fixture.firstEvent(2001);
    const AgentFixture::Event countdownEnd = fixture.firstEvent(3002, 2001);
    const qint64 detected = failure.id == 2001 ? mainsOff.msecsTo(failure.time) : -1;
    const qint64 counted = countdownEnd.id == 3002 ? failure.time.msecsTo(countdownEnd.time) : -1;
    QStringList replies;
    for (qint64 ms : replyMs)
        replies << QString::number(ms);
    qInfo("2001 %lld ms after mains off, 3002 %lld ms after 2001; %d saves answered after %s ms",
          detected, counted, int(replyMs.size()), qPrintable(replies.join(", ")));
    QVERIFY2(detected >= 0, "the mains failure was never logged");
    QVERIFY2(detected <= kDetectionMs, qPrintable(QString::number(detected)));
    QVERIFY2(counted >= 0, "the countdown never ended");
    QVERIFY2(qAbs(counted - kCountdownS * 1000) <= kCountdownSlackMs,
             qPrintable(QString::number(counted)));
    QVERIFY2(savedDuringCountdown, qPrintable(replies.join(", ")));
    // The save on its way over the countdown's end is answered too.
    if (onItsWay)
        QCOMPARE(saveResult(&link), 0);
    QList<qint64> threads;
    for (const auto &flush : slowFlushes(fixture))
        threads << flush.first;
    QVERIFY2(!threads.contains(fixture.agentPid()),
             qPrintable("the agent's main thread waited for the disk:\n" +
                        QString::fromUtf8(fixture.agentOutput().right(3000))));
    QVERIFY(QFile::remove(slowDisk));
    link.abort();
    QCOMPARE(fixture.stopAgent(), 0);

    // Told to stop while a save waits for the disk and another is queued
    // behind it, the agent writes both first. The shutdown parameters are
    // two files, saved one after the other.
    fixture.stopSimulator();
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    QVERIFY(fixture.startAgent());
    QLocalSocket second;
    QVERIFY(ConsoleRecordExchange::connectLink(&second) && m_console.logOn(&second));
    const auto savingOsParams = [&] {
        for (const auto &flush : slowFlushes(fixture)) {
            if (flush.second.contains("/ShutdownOSParam.ini.tmp"))
                return true;
        }
        return false;
    };
    QVERIFY(!savingOsParams());
    QVERIFY(m_console.send(&second, "DATA_ID_SET_SHUTDOWN_PARAMETER_INFO",
                           {{"ITEM_SHUTDOWN_PARAM_SET_UPS_OUTPUT_SELECT", 0},
                            {"ITEM_SHUTDOWN_PARAM_SET_WAIT_TIME", 77},
                            {"ITEM_SHUTDOWN_PARAM_SET_START_DELAY_TIME", 1},
                            {"ITEM_SHUTDOWN_PARAM_SET_EXCOMMAND_EXEC_TIME", 1},
                            {"ITEM_SHUTDOWN_PARAM_SET_NECESSART_TIME", 10},
                            {"ITEM_SHUTDOWN_PARAM_SET_OS_CLOSE_MODE", 0},
                            {"ITEM_SHUTDOWN_PARAM_SET_VSERVER_CLOSE_MODE", 0},
                            {"ITEM_SHUTDOWN_PARAM_SET_UPS_AUTO_STOP", 0},
                            {"ITEM_SHUTDOWN_PARAM_SET_GUEST_OS_CLOSE_MODE", 0},
                            {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_A", 0},
                            {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_B", 0},
                            {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_C", 0},
                            {"ITEM_SHUTDOWN_PARAM_SET_UPS_ID", QString()}}));
    // Both saves are queued once the change of the second file is logged.
    QVERIFY2(waitUntil([&] { return savingOsParams() && fixture.eventIds().contains(1060); },
                       kReplyTimeoutMs, 20),
             fixture.agentOutput().right(3000).constData());
    // As the service manager stops it.
    QCOMPARE(::kill(pid_t(fixture.agentPid()), SIGTERM), 0);
    QVERIFY2(waitUntil([&] { return !fixture.agentRunning(); }, kReplyTimeoutMs, 20),
             fixture.agentOutput().right(3000).constData());
    QCOMPARE(fixture.iniValue("ShutdownOSParam.ini", "WAIT_TIME"), QString("77"));
    QCOMPARE(fixture.iniValue("ShutdownUPSParam.ini", "UPS_AUTO_STOP"), QString("0"));
}

void TestSettingsOnSlowDisk::firstSaveAfterAStartWaitsForItsOwnFile_data()
{
    QTest::addColumn<bool>("freshRoot");
    QTest::addColumn<int>("sendAfterMs");
    // The save is made as soon as one can be.
    QTest::newRow("after a first run") << false << 2000;
    // The start creates every settings file, each once, side by side with
    // the save.
    QTest::newRow("fresh data root") << true << 5000;
}

void TestSettingsOnSlowDisk::firstSaveAfterAStartWaitsForItsOwnFile()
{
    QFETCH(bool, freshRoot);
    QFETCH(int, sendAfterMs);
    registerRecordMetaTypes();
    m_console.init();
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString slowDisk = fixture.root() + "/slow-disk";
    fixture.setAgentEnvironment("LD_PRELOAD", QStringLiteral(SLOW_FSYNC_LIBRARY));
    fixture.setAgentEnvironment("SLOW_FSYNC_WHILE", slowDisk);
    fixture.setAgentEnvironment("SLOW_FSYNC_MS", QString::number(kSlowFsyncMs));
    const QString scenario = fixture.scenarioCopy("on-line.scn", "");
    QVERIFY(!scenario.isEmpty());
    if (!freshRoot) {
        // A first run on the quick disk makes the data root one that exists.
        QVERIFY(fixture.startWithSimulator(scenario));
        QVERIFY2(fixture.waitForEvent(1002, 30000), fixture.agentOutput().right(3000).constData());
        QCOMPARE(fixture.stopAgent(), 0);
    }

    QFile marker(slowDisk);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    QElapsedTimer sinceStart;
    sinceStart.start();
    QVERIFY(freshRoot ? fixture.startWithSimulator(scenario) : fixture.startAgent());
    QLocalSocket link;
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && m_console.logOn(&link));
    while (sinceStart.elapsed() < sendAfterMs)
        QTest::qWait(int(sendAfterMs - sinceStart.elapsed()));
    const qint64 sentAfterStartMs = sinceStart.elapsed();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(sendSave(&link));
    const int result = saveResult(&link);
    const qint64 answeredMs = clock.elapsed();
    QStringList flushed;
    for (const auto &flush : slowFlushes(fixture))
        flushed << flush.second;
    // What the real disk added to the slowed flushes: a busy machine's disk
    // (a build beside the tests) can take a second of its own for each.
    static const QRegularExpression diskLine(
        "^slowfsync-disk: \\w+\\(\\d+\\) on thread \\d+, (\\d+) ms$",
        QRegularExpression::MultilineOption);
    qint64 diskMs = 0;
    auto disk = diskLine.globalMatch(QString::fromUtf8(fixture.agentOutput()));
    while (disk.hasNext())
        diskMs += disk.next().captured(1).toLongLong();
    const QString report =
        QString("sent %1 ms after the start, answered after %2 ms (the real disk took %3 ms "
                "of the flushes); flushes: %4")
            .arg(sentAfterStartMs)
            .arg(answeredMs)
            .arg(diskMs)
            .arg(flushed.join(", "));
    qInfo("%s", qPrintable(report));
    QCOMPARE(result, 0);
    // The save's own two flushes, and a second for the rest.
    QVERIFY2(answeredMs <= 2 * kSlowFsyncMs + 1000 + diskMs, qPrintable(report));
    QVERIFY2(answeredMs >= kSlowFsyncMs, qPrintable(report));
    if (freshRoot) {
        // Each settings file once; the one saved, once more for the save;
        // the UPS's two files once more for what the connected UPS reports
        // (its identity, the settings it holds), when that comes after their
        // defaults were on their way.
        QMap<QString, int> saves;
        static const QRegularExpression saved("/INI/([^/]+\\.ini)\\.tmp[^/]*$");
        for (const QString &path : flushed) {
            const QRegularExpressionMatch match = saved.match(path);
            if (match.hasMatch())
                ++saves[match.captured(1)];
        }
        QStringList counted;
        for (auto it = saves.cbegin(); it != saves.cend(); ++it)
            counted << QString("%1 %2").arg(it.key()).arg(it.value());
        qInfo("settings files saved: %s", qPrintable(counted.join(", ")));
        QVERIFY2(saves.size() >= 8, qPrintable(counted.join(", ")));
        for (auto it = saves.cbegin(); it != saves.cend(); ++it) {
            const bool saved = it.key() == "SystemInfoAdminInfo.ini";
            const bool fromTheUps = it.key() == "UPSData.ini" || it.key() == "UPSParam.ini";
            QVERIFY2(saved ? it.value() == 2 : it.value() == 1 || (fromTheUps && it.value() == 2),
                     qPrintable(counted.join(", ")));
        }
    }
    QVERIFY(QFile::remove(slowDisk));
    link.abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

void TestSettingsOnSlowDisk::settingRefusedByTheDiskIsReadBackAsBefore()
{
    registerRecordMetaTypes();
    m_console.init();
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString failingDisk = failFlushesWhileMarked(fixture);
    const QString scenario = fixture.scenarioCopy("on-line.scn", "");
    QVERIFY(!scenario.isEmpty());
    QVERIFY(fixture.startWithSimulator(scenario));
    QVERIFY2(fixture.waitForEvent(1002, 30000), fixture.agentOutput().right(3000).constData());
    QLocalSocket link;
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && m_console.logOn(&link));

    const auto setTerm = [&](int weeks) {
        if (!m_console.send(&link, "DATA_ID_SET_EVENTLOG_TERM",
                            {{"ITEM_EVENTLOG_TERM_SET", weeks}}))
            return INT_MIN;
        const QList<ExternalCommunicationDataClass> reply =
            ConsoleRecordExchange::receive(&link, kReplyTimeoutMs);
        if (reply.size() != 1 || reply.first().getCommuError() != 0)
            return INT_MIN;
        return reply.first().commandClassMap().value("SET_EVENTLOG_TERM").result.toInt();
    };
    const auto term = [&] {
        if (!m_console.send(&link, "DATA_ID_GET_EVENTLOG_TERM"))
            return INT_MIN;
        const QList<ExternalCommunicationDataClass> reply =
            ConsoleRecordExchange::receive(&link, kReplyTimeoutMs);
        if (reply.size() != 1 || reply.first().getCommuError() != 0)
            return INT_MIN;
        return reply.first()
            .commandClassMap()
            .value("GET_EVENTLOG_TERM")
            .itemMap.value("ITEM_EVENTLOG_TERM_GET")
            .toInt();
    };
    QCOMPARE(setTerm(6), 0);
    QCOMPARE(term(), 6);

    QFile marker(failingDisk);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    // "The settings could not be saved."
    QCOMPARE(setTerm(9), -7);
    QVERIFY(QFile::remove(failingDisk));
    QCOMPARE(term(), 6);
    link.abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

namespace {

QVariantMap scheduleItems(int number)
{
    // Two days ahead, so that it never comes due while the test runs.
    const QDateTime at(QDate::currentDate().addDays(2), QTime(6, 30));
    return {{"ITEM_SCHEDULE_REGISTER_SET_NUMBER", number},
            {"ITEM_SCHEDULE_REGISTER_SET_OPERATE_ITEM", 0},
            {"ITEM_SCHEDULE_REGISTER_SET_REPETITION_SETTING", 0},
            {"ITEM_SCHEDULE_REGISTER_SET_REPETITION_DAY", 0},
            {"ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_DATETIME", at},
            {"ITEM_SCHEDULE_REGISTER_SET_ENABLE_SCHEDULE_OPERATION", 0},
            {"ITEM_SCHEDULE_REGISTER_SET_STARTUP_MINUTE", 0},
            {"ITEM_SCHEDULE_REGISTER_SET_EXCEPTION_SETTING", ""}};
}

QVariantMap scriptItems(int number, const QString &name)
{
    return {{"ITEM_SCRIPT_SETTING_SCRIPT_NUMBER_SET", number},
            {"ITEM_SCRIPT_SETTING_SCRIPT_NAME_SET", name},
            {"ITEM_SCRIPT_SETTING_COMMAND_TYPE_SET", 3},
            {"ITEM_SCRIPT_SETTING_DEVICE_IP_ADDRESS_SET", "192.0.2.1"},
            {"ITEM_SCRIPT_SETTING_OS_CLOSE_MODE_SET", 2},
            {"ITEM_SCRIPT_SETTING_CHAR_CODE_SET", "UTF-8"},
            {"ITEM_SCRIPT_SETTING_LOGIN_USER_ID_SET", ""},
            {"ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_SET", ""},
            {"ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_ID_SET", ""},
            {"ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_SET", ""},
            {"ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_SET", 1},
            {"ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_SET", 30},
            {"ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_SET", ""},
            {"ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_SET", 60},
            {"ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_USE_SET", 0}};
}

QVariantMap shutdownParamItems(int waitTime)
{
    return {{"ITEM_SHUTDOWN_PARAM_SET_UPS_OUTPUT_SELECT", 0},
            {"ITEM_SHUTDOWN_PARAM_SET_WAIT_TIME", waitTime},
            {"ITEM_SHUTDOWN_PARAM_SET_START_DELAY_TIME", 0},
            {"ITEM_SHUTDOWN_PARAM_SET_EXCOMMAND_EXEC_TIME", 0},
            {"ITEM_SHUTDOWN_PARAM_SET_NECESSART_TIME", 180},
            {"ITEM_SHUTDOWN_PARAM_SET_OS_CLOSE_MODE", 0},
            {"ITEM_SHUTDOWN_PARAM_SET_VSERVER_CLOSE_MODE", 0},
            {"ITEM_SHUTDOWN_PARAM_SET_UPS_AUTO_STOP", 1},
            {"ITEM_SHUTDOWN_PARAM_SET_GUEST_OS_CLOSE_MODE", 0},
            {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_A", 0},
            {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_B", 0},
            {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_C", 0},
            {"ITEM_SHUTDOWN_PARAM_SET_UPS_ID", QString()}};
}

QVariantMap shutdownOptionItems(int bypass)
{
    QVariantMap items;
    for (const char *name :
         {"EMERGENCY_SHUTDOWN", "CANCEL_SHUTDOWN", "COM_ERROR_SHUTDOWN", "HARDWARE_ERROR",
          "OUTPUT_VOLTAGE_ERROR", "DC_BUS_ERROR", "OVERLOAD_ERROR", "OUTPUT_SHORT_ERROR",
          "BATTERY_OVERCHARGE_ERROR", "BATTERY_INSUFFICIENT_CHARGE_ERROR", "TEMP_ERROR",
          "FAN_ERROR", "TRANS_ERROR", "BATTERY_DETERIORATION", "SELF_DIAGNOSIS_BATTERY_ERROR",
          "SELF_DIAGNOSIS_HARDWARE_ERROR", "CONNECTING_CAPACITY_OVER"})
        items[QString("ITEM_SHUTDOWN_OPTION_SET_") + name] = 0;
    items["ITEM_SHUTDOWN_OPTION_SET_BYPASS"] = bypass;
    return items;
}

struct Change
{
    QString dataId;
    QVariantMap items;
    QVariantMap arguments;
};

} // namespace

Q_DECLARE_METATYPE(Change)

void TestSettingsOnSlowDisk::changeRefusedByTheDiskIsNotMade_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("readId");
    QTest::addColumn<QString>("readCommand");
    // The event that would report the change (0 for a group that logs
    // none), and how often the changes before it log it.
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("logged");
    // The command's own code for a failed write, else "not saved" (-7).
    QTest::newRow("shutdown parameters")
        << Change{"DATA_ID_SET_SHUTDOWN_PARAMETER_INFO", shutdownParamItems(120), {}}
        << "SET_SHUTDOWN_PARAM" << -1 << "ShutdownOSParam.ini"
        << "DATA_ID_GET_SHUTDOWN_PARAMETER_INFO"
        << "GET_SHUTDOWN_PARAM" << 1008 << 1;
    QTest::newRow("shutdown options")
        << Change{"DATA_ID_SET_SHUTDOWN_OPTION", shutdownOptionItems(1), {}}
        << "SET_SHUTDOWN_OPTION" << -1 << "ShutdownOption.ini"
        << "DATA_ID_GET_SHUTDOWN_OPTION"
        << "GET_SHUTDOWN_OPTION" << 0 << 0;
    QTest::newRow("schedule set") << Change{"DATA_ID_SET_SCHEDULE_REGISTER", scheduleItems(0), {}}
                                  << "SET_SCHEDULE" << -5 << "scheduler.ini"
                                  << "DATA_ID_GET_SCHEDULE_LIST"
                                  << "GET_SCHEDULE_LIST" << 1026 << 1;
    QTest::newRow("schedule erased")
        << Change{"DATA_ID_ERASE_SCHEDULE", {}, {{"ERASE_SCHEDULE", 1}}} << "ERASE_SCHEDULE" << -1
        << "scheduler.ini"
        << "DATA_ID_GET_SCHEDULE_LIST"
        << "GET_SCHEDULE_LIST" << 1032 << 0;
    QTest::newRow("script") << Change{"DATA_ID_SET_SCRIPT_INFO", scriptItems(1, "fail-2"), {}}
                            << "SET_SCRIPT_SETTING" << -7 << "script1.ini"
                            << "DATA_ID_GET_SCRIPT_INFO_LIST"
                            << "GET_SCRIPT_INFO_LIST" << 1108 << 0;
    QTest::newRow("event action") << Change{"DATA_ID_SET_EVENT_ACTION",
                                            {{"ITEM_EVENT_ACTION_SET_SCRIPT_ID", 1},
                                             {"ITEM_EVENT_ACTION_SET_EVENT_ID", "1002"}},
                                            {}}
                                  << "SET_EVENT_ACTION" << -7 << "script1.ini"
                                  << "DATA_ID_GET_EVENT_ACTION_LIST"
                                  << "GET_EVENT_ACTION_LIST" << 0 << 0;
    QTest::newRow("account") << Change{"DATA_ID_SET_USER_ACCESS_RIGHTS_INFO",
                                       {{"ITEM_USER_ACCESS_LIST_ID_SET", -1},
                                        {"ITEM_USER_ACCESS_LOGIN_ID_SET", "bob"},
                                        {"ITEM_USER_ACCESS_PASSWORD_SET",
                                         ConsoleRecordExchange::passwordHash("pw")},
                                        {"ITEM_USER_ACCESS_PREMISSION_SET", 2},
                                        {"ITEM_USER_ACCESS_USER_AUTH_SET", "UA_STD,NO,UA_SCR"}},
                                       {}}
                             << "SET_USER_PERMISSION_INFO" << -7 << "UserAccessSetting.ini"
                             << "DATA_ID_GET_USER_ACCESS_RIGHTS_LIST"
                             << "GET_USER_PERMISSION_LIST" << 0 << 0;
    QTest::newRow("administrator") << Change{"DATA_ID_SET_ADMIN_INFO",
                                             {{kAdminItem, "someone else"},
                                              {"ITEM_SET_ADMIN_LOCATION", "rack 9"},
                                              {"ITEM_SET_ADMIN_TEL_NUMBER", "9"}},
                                             {}}
                                   << kSaveCommand << -7 << "SystemInfoAdminInfo.ini"
                                   << "DATA_ID_GET_ADMIN_INFO"
                                   << "GET_ADMIN_INFO" << 1117 << 0;
}

// A change of each settings group on a disk that refuses every flush: the
// command's failure code, the previous values read back and kept in the
// file, no event of the change; the same once the disk takes writes again,
// and after a restart.
void TestSettingsOnSlowDisk::changeRefusedByTheDiskIsNotMade()
{
    QFETCH(Change, change);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QString, file);
    QFETCH(QString, readId);
    QFETCH(QString, readCommand);
    QFETCH(int, event);
    QFETCH(int, logged);
    registerRecordMetaTypes();
    m_console.init();
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString failingDisk = failFlushesWhileMarked(fixture);
    QVERIFY(fixture.startAgent());
    auto link = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(link.get()) && m_console.logOn(link.get()));

    const auto result = [&](const Change &c, const QString &name) {
        const QList<ExternalCommunicationDataClass> reply =
            m_console.exchange(link.get(), c.dataId, c.items, c.arguments, kReplyTimeoutMs);
        if (reply.size() != 1 || reply.first().getCommuError() != 0)
            return INT_MIN;
        bool ok = false;
        const int value = reply.first().commandClassMap().value(name).result.toInt(&ok);
        return ok ? value : INT_MIN;
    };
    // What the console reads back: the read command's items and lists.
    const auto readBack = [&](QIODevice *on) {
        const QList<ExternalCommunicationDataClass> reply =
            m_console.exchange(on, readId, {}, {}, kReplyTimeoutMs);
        if (reply.size() != 1 || reply.first().getCommuError() != 0)
            return QString("no reply");
        const CommandClass found = reply.first().commandClassMap().value(readCommand);
        QStringList parts;
        for (auto it = found.itemMap.cbegin(); it != found.itemMap.cend(); ++it)
            parts << it.key() + "=" + it.value().toString();
        for (auto it = found.listMap.cbegin(); it != found.listMap.cend(); ++it)
            parts << it.key() + "#" + QString::number(it.value().size());
        return QString::number(found.result.toInt()) + ": " + parts.join(", ");
    };
    // What the change alters, and what it leaves out, in force first.
    QCOMPARE(result({"DATA_ID_SET_SCHEDULE_REGISTER", scheduleItems(0), {}}, "SET_SCHEDULE"), 0);
    QCOMPARE(
        result({"DATA_ID_SET_SCRIPT_INFO", scriptItems(-1, "local-1"), {}}, "SET_SCRIPT_SETTING"),
        0);
    QCOMPARE(result({"DATA_ID_SET_SHUTDOWN_PARAMETER_INFO", shutdownParamItems(90), {}},
                    "SET_SHUTDOWN_PARAM"),
             0);
    const QString before = readBack(link.get());
    const QString path = fixture.iniDir() + "/" + file;
    const QByteArray onDisk = contentOf(path);

    QVERIFY(createMarker(failingDisk));
    QCOMPARE(result(change, command), code);
    QCOMPARE(readBack(link.get()), before);
    QCOMPARE(contentOf(path), onDisk);
    QVERIFY(QFile::remove(failingDisk));
    QCOMPARE(readBack(link.get()), before);
    link->abort();
    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(contentOf(path), onDisk);
    // The stop is logged after anything the change would have logged.
    QVERIFY(fixture.eventIds().contains(1004));
    if (event != 0)
        QCOMPARE(int(fixture.eventIds().count(event)), logged);

    QVERIFY(fixture.startAgent());
    link = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(link.get()) && m_console.logOn(link.get()));
    QCOMPARE(readBack(link.get()), before);
    link->abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

namespace {

// The commands of a console record sent with the UPS's identifier.
struct UpsChange
{
    QString setId;
    QStringList setCommands;
    QVariantMap items;
    QString readId;
    QStringList readCommands;
};

} // namespace

Q_DECLARE_METATYPE(UpsChange)

void TestSettingsOnSlowDisk::upsSettingRefusedByTheDiskIsPutBackOnTheUps_data()
{
    QTest::addColumn<UpsChange>("change");
    // What the UPS is asked for the values the change writes.
    QTest::addColumn<QStringList>("upsReadings");
    // The events that would report the change.
    QTest::addColumn<QList<int>>("events");
    // The agent's copy of the values the change writes, in UPSData.ini.
    QTest::addColumn<QStringList>("copied");
    QTest::newRow("sensitivity") << UpsChange{"DATA_ID_SET_SENSITIVITY",
                                              {"SET_UPS_SENSITIVITY"},
                                              {{"ITEM_UPS_SETTING_SET_SELECTED_VOLTAGE", 100},
                                               {"ITEM_UPS_SETTING_SET_SELECTED_SENSITIVITY", 3}},
                                              "DATA_ID_GET_SELECTED_SENSITIVITY",
                                              {"GET_SELECTED_SENSITIVITY"}}
                                 << QStringList{"Ss ?", "Out ?"} << QList<int>{1057}
                                 << QStringList{"SET_DATA_OUTPUT_VOLTAGE",
                                                "SET_DATA_INPUT_SENSITIVITY"};
    // Three changes of one file in one request, as the start-up screen sends
    // them: each is put back on the UPS.
    QTest::newRow("start-up settings")
        << UpsChange{"DATA_ID_SET_UPS_STARTUP_SETTING",
                     {"SET_UPS_REBOOT_INFO", "SET_UPS_OUTPUT_DELAY_TIME_INFO",
                      "SET_UPS_COLD_START_INFO"},
                     {{"ITEM_UPS_STARTUP_SETTING_REBOOT_SET", 1},
                      {"ITEM_UPS_STARTUP_SETTING_DELAY_TIME_SET", 40},
                      {"ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_SET", 30},
                      {"ITEM_UPS_STARTUP_SETTING_SEND_COMMAND_SET", 5},
                      {"ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SET", 0},
                      {"ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SET", 0},
                      {"ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SET", 0},
                      {"ITEM_UPS_STARTUP_COLDSTART_SET", 1}},
                     "DATA_ID_GET_UPS_STARTUP_SETTING",
                     {"GET_UPS_REBOOT_INFO", "GET_UPS_OUTPUT_DELAY_TIME_INFO",
                      "GET_UPS_COLD_START_INFO"}}
        << QStringList{"Rbd ?", "Rbv ?"} << QList<int>{1014, 1111, 1114, 1012, 1113, 1112}
        << QStringList{"SET_DATA_AUTO_REBOOT", "SET_DATA_DELAY_START", "SET_DATA_COLD_START"};
}

// A UPS setting is written to the UPS before the agent saves its copy: when
// the disk refuses the copy, the UPS gets the previous values back, so the
// console, the agent's file and the UPS agree on them, also once the disk
// takes writes again and after a restart, and no event reports the change.
void TestSettingsOnSlowDisk::upsSettingRefusedByTheDiskIsPutBackOnTheUps()
{
    QFETCH(UpsChange, change);
    QFETCH(QStringList, upsReadings);
    QFETCH(QList<int>, events);
    QFETCH(QStringList, copied);
    registerRecordMetaTypes();
    m_console.init();
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString failingDisk = failFlushesWhileMarked(fixture);
    const QString scenario = fixture.scenarioCopy("on-line.scn", "");
    QVERIFY(!scenario.isEmpty());
    fixture.acceptSimulatorCommands();
    QVERIFY(fixture.startWithSimulator(scenario));
    QVERIFY2(fixture.waitForEvent(1002, 30000), fixture.agentOutput().right(3000).constData());

    auto link = std::make_unique<QLocalSocket>();
    QString upsId;
    const auto logOn = [&] {
        if (!ConsoleRecordExchange::connectLink(link.get()) || !m_console.logOn(link.get()))
            return false;
        // The UPS list names the simulated UPS once the agent has found it.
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
            30000);
    };
    QVERIFY(logOn());
    const auto forUps = [&](const QStringList &commands) {
        QVariantMap arguments;
        for (const QString &command : commands)
            arguments[command] = upsId;
        return arguments;
    };
    const auto codes = [&] {
        const QList<ExternalCommunicationDataClass> reply = m_console.exchange(
            link.get(), change.setId, change.items, forUps(change.setCommands), kReplyTimeoutMs);
        if (reply.size() != 1 || reply.first().getCommuError() != 0)
            return QStringList{"no reply"};
        QStringList results;
        for (const QString &command : change.setCommands)
            results << command + " " +
                           reply.first().commandClassMap().value(command).result.toString();
        return results;
    };
    // What the console reads back: the current values, not the defaults.
    for (CommandClass *command : m_console.record(change.readId)->commandMap)
        command->argument2 = 0;
    const auto readBack = [&] {
        const QList<ExternalCommunicationDataClass> reply = m_console.exchange(
            link.get(), change.readId, {}, forUps(change.readCommands), kReplyTimeoutMs);
        if (reply.size() != 1 || reply.first().getCommuError() != 0)
            return QString("no reply");
        QStringList parts;
        for (const QString &name : change.readCommands) {
            const CommandClass found = reply.first().commandClassMap().value(name);
            parts << name + " " + found.result.toString();
            for (auto it = found.itemMap.cbegin(); it != found.itemMap.cend(); ++it)
                parts << it.key() + "=" + it.value().toString();
        }
        return parts.join(", ");
    };
    const auto ups = [&] {
        QStringList answers;
        for (const QString &reading : upsReadings)
            answers << reading + " " + fixture.upsAnswer(reading);
        return answers.join(", ");
    };
    const QString before = readBack();
    const QString upsBefore = ups();
    QVERIFY2(!upsBefore.contains("NAK"), qPrintable(upsBefore));
    const QString path = fixture.iniDir() + "/UPSData.ini";
    // The agent copies what it read of the UPS into the file on its settings
    // writer's thread, behind the fresh root's first saves, and then the
    // UPS's battery date in a save of its own: the file is what the disk
    // keeps once both are there.
    const auto copiedValues = [&] {
        QStringList values;
        for (const QString &key : copied + QStringList{"SET_DATA_BATTERY_REPLACE_DATE"})
            values << key + "=" + fixture.iniValue("UPSData.ini", key);
        return values;
    };
    QVERIFY2(waitUntil(
                 [&] {
                     const QStringList values = copiedValues();
                     return std::none_of(values.cbegin(), values.cend(),
                                         [](const QString &value) { return value.endsWith('='); });
                 },
                 kUpsCopiedMs),
             qPrintable("the agent's copy of the UPS's values never reached " + path + ": " +
                        copiedValues().join(", ")));
    const QByteArray onDisk = contentOf(path);

    QVERIFY(createMarker(failingDisk));
    // "The settings could not be saved."
    QStringList notSaved;
    for (const QString &command : change.setCommands)
        notSaved << command + " -7";
    QCOMPARE(codes(), notSaved);
    // The reply waits for the change's own saves; the previous values go
    // back on the UPS once the saves of earlier changes of the same file
    // have ended too (they are judged in order), a moment later when one of
    // those is still on its way to a loaded disk.
    QTRY_COMPARE_WITH_TIMEOUT(ups(), upsBefore, kReplyTimeoutMs);
    QCOMPARE(readBack(), before);
    QCOMPARE(contentOf(path), onDisk);
    QVERIFY(QFile::remove(failingDisk));
    QCOMPARE(readBack(), before);
    QCOMPARE(ups(), upsBefore);
    link->abort();
    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(contentOf(path), onDisk);
    QVERIFY2(fixture.diagnosticLog().contains("the UPS has the previous"),
             qPrintable(fixture.diagnosticLog().right(3000)));
    // The stop is logged after anything the change would have logged.
    QVERIFY(fixture.eventIds().contains(1004));
    for (const int event : events)
        QVERIFY2(!fixture.eventIds().contains(event), qPrintable(QString::number(event)));

    const int connected = int(fixture.eventIds().count(1002));
    QVERIFY(fixture.startAgent());
    QVERIFY2(waitUntil([&] { return fixture.eventIds().count(1002) > connected; }, 30000),
             fixture.agentOutput().right(3000).constData());
    link = std::make_unique<QLocalSocket>();
    QVERIFY(logOn());
    QCOMPARE(readBack(), before);
    QCOMPARE(ups(), upsBefore);
    link->abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestSettingsOnSlowDisk)
#include "tst_settingsonslowdisk.moc"
