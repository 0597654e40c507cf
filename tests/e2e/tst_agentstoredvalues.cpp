// The real agent given values that no console screen can send: every
// hostile write of a schedule, a script, an event-action list or an account
// is refused, leaves its settings file as it was and is said in the agent's
// own log; the honest write of each is still stored.

#include "AgentFixture.h"
#include "ConsoleLinkFrame.h"
#include "ConsoleRecordExchange.h"
#include "ConsoleTlsFixture.h"
#include "CryptCodec.h"
#include "RecordMetaTypes.h"

#include <QDirIterator>
#include <QLocalSocket>
#include <QTest>

#include <memory>

namespace {

// Drives a running agent over one local console link and checks its answers to stored-value
// writes, good and bad. The builder functions return complete records the agent accepts; each
// table row names only the fields to change, and merged() lays them over the good record, so a
// refusal can come only from the change. expectRefused() then compares the settings file and the
// agent's log before and after the write. One logon, made in initTestCase(), serves all tests.
// honestWritesStored() has to run first, because later tests alter the script it creates.
// readFile() gives empty bytes for a file it cannot open, so a missing file and an empty one
// compare equal.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Works on its own copy of base, so the caller's record stays as it was. A key in both takes the
// value from changes; a key only in changes is added.
QVariantMap merged(QVariantMap base, const QVariantMap &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        base[it.key()] = it.value();
    return base;
}

// What the schedule screen sends for a stop tomorrow at 06:30 with a start-up
// 30 minutes later.
QVariantMap honestSchedule()
{
    // Tomorrow keeps the stop time in the future whatever the hour of the run, so no row can be
    // refused for a time already past.
    const QDateTime at(QDate::currentDate().addDays(1), QTime(6, 30));
    return {{"ITEM_SCHEDULE_REGISTER_SET_NUMBER", 0},
            {"ITEM_SCHEDULE_REGISTER_SET_OPERATE_ITEM", 0},
            {"ITEM_SCHEDULE_REGISTER_SET_REPETITION_SETTING", 0},
            {"ITEM_SCHEDULE_REGISTER_SET_REPETITION_DAY", 0},
            {"ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_DATETIME", at},
            {"ITEM_SCHEDULE_REGISTER_SET_ENABLE_SCHEDULE_OPERATION", 1},
            {"ITEM_SCHEDULE_REGISTER_SET_STARTUP_MINUTE", 30},
            {"ITEM_SCHEDULE_REGISTER_SET_EXCEPTION_SETTING", ""}};
}

// Number -1 asks for a new script; hostileScript() puts 1 there to address the stored one. Retry
// count 9 and execution time 36000 are the largest values accepted: the rows with 10 and 36001 are
// refused.
QVariantMap honestScript()
{
    // The logon fields travel encrypted, as text. The plain words would be refused, as the
    // "operator" row in hostileScript_data() shows.
    const QString user = QString::fromLatin1(CryptCodec().encrypt("operator"));
    const QString pass = QString::fromLatin1(CryptCodec().encrypt("secret"));
    return {{"ITEM_SCRIPT_SETTING_SCRIPT_NUMBER_SET", -1},
            {"ITEM_SCRIPT_SETTING_SCRIPT_NAME_SET", "remote"},
            {"ITEM_SCRIPT_SETTING_COMMAND_TYPE_SET", 3},
            {"ITEM_SCRIPT_SETTING_DEVICE_IP_ADDRESS_SET", "192.0.2.1"},
            {"ITEM_SCRIPT_SETTING_OS_CLOSE_MODE_SET", 2},
            {"ITEM_SCRIPT_SETTING_CHAR_CODE_SET", "UTF-8"},
            {"ITEM_SCRIPT_SETTING_LOGIN_USER_ID_SET", user},
            {"ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_SET", pass},
            {"ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_ID_SET", ""},
            {"ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_SET", ""},
            {"ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_SET", 9},
            {"ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_SET", 120},
            {"ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_SET", "linux.usc"},
            {"ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_SET", 36000},
            {"ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_USE_SET", 1}};
}

// List id -1 adds an account rather than changing one. The password goes as the hash made by
// passwordHash(), not as typed.
QVariantMap honestAccount(const QString &id)
{
    return {{"ITEM_USER_ACCESS_LIST_ID_SET", -1},
            {"ITEM_USER_ACCESS_LOGIN_ID_SET", id},
            {"ITEM_USER_ACCESS_PASSWORD_SET", ConsoleRecordExchange::passwordHash("pw")},
            {"ITEM_USER_ACCESS_PREMISSION_SET", 2},
            {"ITEM_USER_ACCESS_USER_AUTH_SET", "UA_STD,NO,UA_SCR"}};
}

} // namespace

class TestAgentStoredValues : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order declared here, and feeds each test from the slot of the
    // same name ending in _data. Moving honestWritesStored() below the hostile tests would leave
    // them without script1.ini.
    void initTestCase();
    void cleanupTestCase();
    void honestWritesStored();
    void hostileSchedule_data();
    void hostileSchedule();
    void hostileScript_data();
    void hostileScript();
    void hostileEventAction_data();
    void hostileEventAction();
    void hostileAccount_data();
    void hostileAccount();

private:
    // Sends the record and returns the command's result; the settings file
    // must stay byte for byte as it was, and the log must say the refusal.
    void expectRefused(const QString &dataId, const QString &command, const QVariantMap &items,
                       const QString &file);
    // Gives INT_MIN when no usable answer came, which keeps a broken link apart from a refusal by
    // the agent.
    int resultOf(const QString &dataId, const QString &command, const QVariantMap &items);
    // Reads m_agent without a check, so it may be called only after initTestCase() has made the
    // fixture.
    QString iniFile(const QString &name) const { return m_agent->iniDir() + "/" + name; }

    // Declared before m_console, so it is destroyed after it: the link closes before the fixture
    // goes.
    std::unique_ptr<AgentFixture> m_agent;
    std::unique_ptr<QLocalSocket> m_console;
    ConsoleRecordExchange m_records;
};

// A failed check here makes Qt Test skip the test functions but still call cleanupTestCase(),
// which therefore has to cope with members that were never set.
void TestAgentStoredValues::initTestCase()
{
    registerRecordMetaTypes();
    m_records.init();
    m_agent = std::make_unique<AgentFixture>();
    QVERIFY(m_agent->isValid());
    // The settings are written before the agent starts. The port is for the agent's network
    // server; the test itself talks over the local socket.
    QVERIFY(m_agent->writeConsoleSettings(AgentFixture::freeTcpPort()));
    QVERIFY(m_agent->startAgent());
    m_console = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(m_console.get()));
    const QList<ExternalCommunicationDataClass> reply = m_records.logOnReply(m_console.get());
    QCOMPARE(reply.size(), 1);
    // A reply alone does not mean a logon; only communication error 0 does, and without it every
    // later write would fail for the wrong reason.
    QCOMPARE(int(reply.first().getCommuError()), 0);
}

void TestAgentStoredValues::cleanupTestCase()
{
    m_console.reset();
    // m_agent is null if the set-up failed before making it. An exit code other than 0 fails the
    // run, so an agent that ends badly after the hostile writes is noticed.
    if (m_agent && m_agent->agentRunning())
        QCOMPARE(m_agent->stopAgent(), 0);
}

int TestAgentStoredValues::resultOf(const QString &dataId, const QString &command,
                                    const QVariantMap &items)
{
    const QList<ExternalCommunicationDataClass> reply =
        m_records.exchange(m_console.get(), dataId, items);
    // Exactly one reply record is expected; its communication error is looked at before the
    // command's own result.
    if (reply.size() != 1 || reply.first().getCommuError() != 0)
        return INT_MIN;
    bool ok = false;
    // ok separates a real 0, which means stored, from a result that is no number, which toInt()
    // would also turn into 0.
    const int result = reply.first().commandClassMap().value(command).result.toInt(&ok);
    return ok ? result : INT_MIN;
}

// The checks return only from this function when they fail, so the calling test carries on with
// its next step.
void TestAgentStoredValues::expectRefused(const QString &dataId, const QString &command,
                                          const QVariantMap &items, const QString &file)
{
    const QByteArray before = readFile(file);
    // Earlier rows have left the same words in the log, so only the growth of the count tells
    // whether this write was reported.
    const int logged = m_agent->diagnosticLog().count(command + " refused");
    const int result = resultOf(dataId, command, items);
    // Any result other than 0 counts as a refusal, but INT_MIN does not: a lost link also leaves
    // the file unchanged and must not pass.
    QVERIFY2(result != INT_MIN && result != 0, qPrintable(QString::number(result)));
    QCOMPARE(readFile(file), before);
    // The agent is another process and its log line may come after its reply, hence the wait of up
    // to five seconds. The count must grow by exactly one.
    QTRY_COMPARE_WITH_TIMEOUT(m_agent->diagnosticLog().count(command + " refused"), logged + 1,
                              5000);
}

// One honest write of each, so that the tables below refuse only what they
// change; they also make the script and the schedule the later rows alter.
void TestAgentStoredValues::honestWritesStored()
{
    QCOMPARE(resultOf("DATA_ID_SET_SCHEDULE_REGISTER", "SET_SCHEDULE", honestSchedule()), 0);
    // The text matches three neighbouring values of honestSchedule(): start-up enabled (1), 30
    // minutes, and an empty exception setting in quotes.
    QVERIFY(readFile(iniFile("scheduler.ini")).contains(",1,30,\"\""));
    QCOMPARE(resultOf("DATA_ID_SET_SCRIPT_INFO", "SET_SCRIPT_SETTING", honestScript()), 0);
    QVERIFY(readFile(iniFile("script1.ini")).contains("HOSTNAME=192.0.2.1"));
    // The script sent with number -1 just above became number 1, so its events go into the same
    // script1.ini.
    QCOMPARE(resultOf("DATA_ID_SET_EVENT_ACTION", "SET_EVENT_ACTION",
                      {{"ITEM_EVENT_ACTION_SET_SCRIPT_ID", 1},
                       {"ITEM_EVENT_ACTION_SET_EVENT_ID", "1001,2001,3026"}}),
             0);
    QVERIFY(readFile(iniFile("script1.ini")).contains("REGISTERED_EVENT_LIST=1001,2001,3026"));
    // The blank inside this id is accepted; hostileAccount_data() has blanks refused only at
    // either end.
    QCOMPARE(resultOf("DATA_ID_SET_USER_ACCESS_RIGHTS_INFO", "SET_USER_PERMISSION_INFO",
                      honestAccount("alice smith")),
             0);
    QVERIFY(readFile(iniFile("UserAccessSetting.ini")).contains("alice smith"));
}

void TestAgentStoredValues::hostileSchedule_data()
{
    QTest::addColumn<QVariantMap>("changes");
    const QString item = "ITEM_SCHEDULE_REGISTER_SET_OPERATE_ITEM";
    const QString repetition = "ITEM_SCHEDULE_REGISTER_SET_REPETITION_SETTING";
    const QString days = "ITEM_SCHEDULE_REGISTER_SET_REPETITION_DAY";
    const QString startup = "ITEM_SCHEDULE_REGISTER_SET_ENABLE_SCHEDULE_OPERATION";
    const QString minutes = "ITEM_SCHEDULE_REGISTER_SET_STARTUP_MINUTE";
    QTest::newRow("operate item 2") << QVariantMap{{item, 2}};
    QTest::newRow("operate item -1") << QVariantMap{{item, -1}};
    QTest::newRow("repetition 4") << QVariantMap{{repetition, 4}};
    QTest::newRow("repetition -1") << QVariantMap{{repetition, -1}};
    // Seven days fill bits 0 to 6, at most 127, so 128 is the first value with a bit beyond them.
    // The good record has repetition 0, so these rows set the weekly repetition too.
    QTest::newRow("weekly, day mask 128") << QVariantMap{{repetition, 2}, {days, 128}};
    QTest::newRow("weekly, day mask -1") << QVariantMap{{repetition, 2}, {days, -1}};
    QTest::newRow("weekly, no day") << QVariantMap{{repetition, 2}, {days, 0}};
    QTest::newRow("start-up flag 2") << QVariantMap{{startup, 2}};
    QTest::newRow("start-up minutes -5") << QVariantMap{{minutes, -5}};
    // The good record has start-up enabled, so a delay of 0 is refused together with that flag.
    QTest::newRow("start-up minutes 0") << QVariantMap{{minutes, 0}};
    // 1665 * 60 + 60 is 99960 minutes, or 1666 hours: one minute more than 1665 h 59 min, which is
    // 99959.
    QTest::newRow("start-up past 1665 h 59") << QVariantMap{{minutes, 1665 * 60 + 60}};
    QTest::newRow("start-up minutes 2^31-1") << QVariantMap{{minutes, 2147483647}};
}

void TestAgentStoredValues::hostileSchedule()
{
    QFETCH(QVariantMap, changes);
    expectRefused("DATA_ID_SET_SCHEDULE_REGISTER", "SET_SCHEDULE",
                  merged(honestSchedule(), changes), iniFile("scheduler.ini"));
    // The check the console sends first refuses it alike.
    QVariantMap check;
    const QVariantMap set = merged(honestSchedule(), changes);
    // The check takes the same values under other keys: ITEM_SCHEDULE_REGISTER_SET_NUMBER becomes
    // ITEM_SCHEDULE_REGISTER_CHECK_NUMBER. Names ending in _SETTING keep that ending, as it does
    // not contain "_SET_". The key is copied first because replace() changes the string it is
    // called on.
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        check[QString(it.key()).replace("_SET_", "_CHECK_")] = it.value();
    // Unlike the write, where any non-zero result will do, the check must answer exactly -6 for
    // every row.
    QCOMPARE(resultOf("DATA_ID_CHECK_SCHEDULE_REGISTER", "CHECK_SCHEDULE", check), -6);
}

void TestAgentStoredValues::hostileScript_data()
{
    QTest::addColumn<QVariantMap>("changes");
    const QString retry = "ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_SET";
    const QString timeout = "ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_SET";
    const QString execTime = "ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_SET";
    const QString host = "ITEM_SCRIPT_SETTING_DEVICE_IP_ADDRESS_SET";
    const QString path = "ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_SET";
    const QString charset = "ITEM_SCRIPT_SETTING_CHAR_CODE_SET";
    const QString user = "ITEM_SCRIPT_SETTING_LOGIN_USER_ID_SET";
    // This is the administrator password, empty in the good record, so the row fills a field that
    // is otherwise unused.
    const QString pass = "ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_SET";
    QTest::newRow("retry -1") << QVariantMap{{retry, -1}};
    QTest::newRow("retry 10") << QVariantMap{{retry, 10}};
    QTest::newRow("retry 2^31-1") << QVariantMap{{retry, 2147483647}};
    QTest::newRow("time-out -1") << QVariantMap{{timeout, -1}};
    QTest::newRow("time-out 2^31-1") << QVariantMap{{timeout, 2147483647}};
    QTest::newRow("exec time -1") << QVariantMap{{execTime, -1}};
    QTest::newRow("exec time 36001") << QVariantMap{{execTime, 36001}};
    QTest::newRow("exec time 2^31-1") << QVariantMap{{execTime, 2147483647}};
    // A host beginning with a dash would be read by ssh as an option, here one that runs a
    // command, instead of as a name.
    QTest::newRow("host an ssh option") << QVariantMap{{host, "-oProxyCommand=touch /tmp/x"}};
    QTest::newRow("host with an option after it") << QVariantMap{{host, "127.0.0.1 -v"}};
    QTest::newRow("host with quotes") << QVariantMap{{host, "h\"}{x"}};
    QTest::newRow("path up the tree") << QVariantMap{{path, "../.."}};
    QTest::newRow("path absolute") << QVariantMap{{path, "/etc/passwd"}};
    QTest::newRow("path in a folder") << QVariantMap{{path, "sub/linux.usc"}};
    QTest::newRow("unknown character code") << QVariantMap{{charset, "b3esc17-EVIL"}};
    QTest::newRow("user name not base64") << QVariantMap{{user, "operator"}};
    // Four base64 characters decode to three bytes, so the text is well formed but its length
    // cannot be whole cipher blocks.
    QTest::newRow("password not whole blocks") << QVariantMap{{pass, "AAAA"}};
}

void TestAgentStoredValues::hostileScript()
{
    QFETCH(QVariantMap, changes);
    // A new script and a change of the stored one.
    expectRefused("DATA_ID_SET_SCRIPT_INFO", "SET_SCRIPT_SETTING", merged(honestScript(), changes),
                  iniFile("script2.ini"));
    // expectRefused() alone would miss an empty script2.ini, since readFile() returns the same for
    // an empty file as for none.
    QVERIFY(!QFile::exists(iniFile("script2.ini")));
    // Replaces the -1 of the good record when merged, so the same bad value now aims at the script
    // already stored.
    changes["ITEM_SCRIPT_SETTING_SCRIPT_NUMBER_SET"] = 1;
    expectRefused("DATA_ID_SET_SCRIPT_INFO", "SET_SCRIPT_SETTING", merged(honestScript(), changes),
                  iniFile("script1.ini"));
}

void TestAgentStoredValues::hostileEventAction_data()
{
    QTest::addColumn<QString>("events");
    QTest::newRow("no event id") << "99999";
    QTest::newRow("negative") << "-1";
    // 2001 is accepted in honestWritesStored(), so only the repetition can be what is refused
    // here.
    QTest::newRow("an id three times") << "2001,2001,2001";
    QTest::newRow("empty pieces") << ",,";
    QTest::newRow("trailing comma") << "2001,";
    QTest::newRow("not a number") << "2001,abc";
    // Both ids are accepted when written without the blank, which shows that pieces are not
    // trimmed before they are judged.
    QTest::newRow("blank inside") << "2001, 3026";
}

void TestAgentStoredValues::hostileEventAction()
{
    QFETCH(QString, events);
    expectRefused(
        "DATA_ID_SET_EVENT_ACTION", "SET_EVENT_ACTION",
        {{"ITEM_EVENT_ACTION_SET_SCRIPT_ID", 1}, {"ITEM_EVENT_ACTION_SET_EVENT_ID", events}},
        iniFile("script1.ini"));
}

void TestAgentStoredValues::hostileAccount_data()
{
    QTest::addColumn<QVariantMap>("changes");
    const QString id = "ITEM_USER_ACCESS_LOGIN_ID_SET";
    const QString rights = "ITEM_USER_ACCESS_USER_AUTH_SET";
    QTest::newRow("unknown right") << QVariantMap{{rights, "UA_STD,UA_ROOT"}};
    QTest::newRow("right twice") << QVariantMap{{rights, "UA_STD,UA_STD"}};
    QTest::newRow("60000-character id") << QVariantMap{{id, QString(60000, 'x')}};
    // Well below the 60000 of the row above, so a limit meant only to stop huge values would let
    // it through.
    QTest::newRow("17-character id") << QVariantMap{{id, QString(17, 'x')}};
    QTest::newRow("leading blank") << QVariantMap{{id, " bob"}};
    QTest::newRow("trailing blank") << QVariantMap{{id, "bob "}};
    QTest::newRow("control character") << QVariantMap{{id, "bo\tb"}};
}

// Starts from "bob" rather than the stored "alice smith", so that no row repeats an id already in
// the file.
void TestAgentStoredValues::hostileAccount()
{
    QFETCH(QVariantMap, changes);
    expectRefused("DATA_ID_SET_USER_ACCESS_RIGHTS_INFO", "SET_USER_PERMISSION_INFO",
                  merged(honestAccount("bob"), changes), iniFile("UserAccessSetting.ini"));
}

QTEST_GUILESS_MAIN(TestAgentStoredValues)
#include "tst_agentstoredvalues.moc"
