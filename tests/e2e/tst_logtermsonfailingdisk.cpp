// The event log's and the data log's term set from a console while the
// settings folder refuses writes (every flush fails, as on a failing disk):
// the console is told the settings were not saved, reads the previous term
// back, no term change is logged and no day file is removed; so it stays once
// the disk takes writes again and after a restart. A term the disk takes is
// in force, logged and trims the log.

#include "AgentFixture.h"
#include "ConsoleRecordExchange.h"
#include "LogHistoryFiles.h"
#include "RecordMetaTypes.h"
#include "WaitUntil.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTest>

#include <climits>
#include <memory>

namespace {

constexpr int kReplyTimeoutMs = 60000;
// Terms are in weeks: 15 weeks are 105 days, so the day file written 30 days back stays; with 2
// weeks, 14 days, it is past the term and goes.
constexpr int kStoredTerm = 15;
constexpr int kNewTerm = 2;
// Kept by the stored term, removed by the new one.
constexpr int kOldDayBack = 30;

// What one log's exchange needs, so that a single test body serves both logs. The set and get ids
// name the records sent, the commands and the item name where the answer lies in the reply.
struct LogTerm
{
    const char *setId;
    const char *setCommand;
    const char *getId;
    const char *getCommand;
    const char *getItem;
    // Must stay absent from the event log after a refused term and must turn up after an accepted
    // one.
    int changeEvent;
};

const LogTerm kEventLog{"DATA_ID_SET_EVENTLOG_TERM", "SET_EVENTLOG_TERM",
                        "DATA_ID_GET_EVENTLOG_TERM", "GET_EVENTLOG_TERM",
                        "ITEM_EVENTLOG_TERM_GET",    1018};
// The data log's term travels in a record of options, so its ids say OPTION while its commands say
// TERM.
const LogTerm kDataLog{"DATA_ID_SET_DATALOG_OPTION",       "SET_DATALOG_TERM",
                       "DATA_ID_GET_DATALOG_OPTION",       "GET_DATALOG_TERM",
                       "ITEM_DATALOG_MAX_RECORD_TIME_GET", 1019};

} // namespace

// Runs the same sequence once for each log: a baseline read, a refused change, three checks that
// nothing moved, then an accepted change. The caller owns the link and passes it to both helpers,
// because the restart replaces it halfway.
class TestLogTermsOnFailingDisk : public QObject
{
    Q_OBJECT

private slots:
    void refusedTermIsNotInForce_data();
    void refusedTermIsNotInForce();

private:
    // Gives the agent's own result code, or INT_MIN when the exchange itself failed, so a lost
    // reply cannot pass for 0 or -7.
    int setTerm(QLocalSocket *link, const LogTerm &log, int weeks);
    int term(QLocalSocket *link, const LogTerm &log);

    ConsoleRecordExchange m_console;
};

int TestLogTermsOnFailingDisk::setTerm(QLocalSocket *link, const LogTerm &log, int weeks)
{
    // The log is told apart by address, so callers must pass kEventLog itself; a copy of it would
    // be sent the data log's items. The data log's record also carries its two recording
    // intervals.
    const QVariantMap items =
        &log == &kEventLog
            ? QVariantMap{{"ITEM_EVENTLOG_TERM_SET", weeks}}
            : QVariantMap{{"ITEM_DATALOG_MAX_RECORD_TIME_SET", weeks},
                          {"ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_SET", 60},
                          {"ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_SET", 10}};
    if (!m_console.send(link, log.setId, items))
        return INT_MIN;
    const QList<ExternalCommunicationDataClass> reply =
        ConsoleRecordExchange::receive(link, kReplyTimeoutMs);
    if (reply.size() != 1 || reply.first().getCommuError() != 0)
        return INT_MIN;
    return reply.first().commandClassMap().value(log.setCommand).result.toInt();
}

int TestLogTermsOnFailingDisk::term(QLocalSocket *link, const LogTerm &log)
{
    if (!m_console.send(link, log.getId))
        return INT_MIN;
    const QList<ExternalCommunicationDataClass> reply =
        ConsoleRecordExchange::receive(link, kReplyTimeoutMs);
    if (reply.size() != 1 || reply.first().getCommuError() != 0)
        return INT_MIN;
    // An item missing from the reply reads as 0, which matches neither term used here.
    return reply.first().commandClassMap().value(log.getCommand).itemMap.value(log.getItem).toInt();
}

void TestLogTermsOnFailingDisk::refusedTermIsNotInForce_data()
{
    QTest::addColumn<bool>("eventLog");
    QTest::newRow("event-log term") << true;
    QTest::newRow("data-log term") << false;
}

void TestLogTermsOnFailingDisk::refusedTermIsNotInForce()
{
    QFETCH(bool, eventLog);
    const LogTerm &log = eventLog ? kEventLog : kDataLog;
    registerRecordMetaTypes();
    m_console.init();
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString stored = QString::number(kStoredTerm);
    // Both logs start from the same stored term in either row; the row only chooses which one is
    // changed and checked.
    QVERIFY(fixture.writeSettings("eventlog.ini", "EVENTLOG",
                                  {{"VERSION", "1.0.0"}, {"TERM", stored}}));
    QVERIFY(fixture.writeSettings("UPSParam.ini", "UPS_PARAM",
                                  {{"VERSION", "1.0.0"}, {"PARAM_DATA_LOG_RECODE_TERM", stored}}));
    const QString iniFile = eventLog ? "eventlog.ini" : "UPSParam.ini";
    const QString iniKey = eventLog ? "TERM" : "PARAM_DATA_LOG_RECODE_TERM";
    // A day of history the new term would remove.
    const QDate oldDay = QDate::currentDate().addDays(-kOldDayBack);
    // Day files carry month and day without the year: 5 March gives eventlog0305.txt or
    // datalog0305.txt.
    const QString oldFile = (eventLog ? LogHistoryFiles::logDir(fixture.root()) + "/eventlog"
                                      : LogHistoryFiles::dataDir(fixture.root()) + "/datalog") +
                            oldDay.toString("MMdd") + ".txt";
    QVERIFY(QDir().mkpath(QFileInfo(oldFile).path()));
    {
        // The inner block closes the file, so its line is on disk before the agent starts.
        QFile file(oldFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString time = oldDay.toString("yyyy-MM-dd") + " 12:00:00.000";
        // Event 1003 is neither of the change events, so this old line cannot be taken for a
        // logged term change.
        file.write((eventLog ? time + ",1003,\"[old ]\"\n"
                             : time + ",\"UPS1\",1000,1000,500,500,20,250,30,270,100\n")
                       .toUtf8());
    }
    // Only a path so far: without the file the agent starts and answers the logon with flushes
    // working.
    const QString failingDisk = fixture.root() + "/failing-disk";
    // A process takes its environment at its start, so these come before startAgent.
    fixture.setAgentEnvironment("LD_PRELOAD", QStringLiteral(SLOW_FSYNC_LIBRARY));
    fixture.setAgentEnvironment("SLOW_FSYNC_WHILE", failingDisk);
    fixture.setAgentEnvironment("SLOW_FSYNC_MS", "0");
    fixture.setAgentEnvironment("SLOW_FSYNC_FAIL", "1");
    QVERIFY2(fixture.startAgent(), fixture.agentOutput().right(3000).constData());

    auto link = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(link.get()) && m_console.logOn(link.get()));
    // Shows the agent took up the stored term, so that reading 15 later means unchanged.
    QCOMPARE(term(link.get(), log), kStoredTerm);

    QFile marker(failingDisk);
    // The file's existence is the switch; it stays empty.
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    // "The settings could not be saved."
    QCOMPARE(setTerm(link.get(), log, kNewTerm), -7);
    // Captures link by reference, so the call after the restart uses the new connection. It
    // compares four places: the term the agent reports, the event log, the old day file and the
    // settings file.
    const auto unchanged = [&](const char *when) {
        const QString report = QString(when) + ":\n" + fixture.agentOutput().right(3000);
        const int readBack = term(link.get(), log);
        QVERIFY2(readBack == kStoredTerm, qPrintable(QString::number(readBack) + " " + report));
        QVERIFY2(!fixture.eventIds().contains(log.changeEvent), qPrintable(report));
        QVERIFY2(QFile::exists(oldFile), qPrintable(report));
        QVERIFY2(fixture.iniValue(iniFile, iniKey) == stored, qPrintable(report));
    };
    unchanged("refused");
    // From here flushes succeed, so a refused term still waiting to be saved would now show.
    QVERIFY(QFile::remove(failingDisk));
    unchanged("disk writable again");

    link.reset();
    QCOMPARE(fixture.stopAgent(), 0);
    // The new process has only the settings file to go by, so a refused term left there would come
    // into force.
    QVERIFY2(fixture.startAgent(), fixture.agentOutput().right(3000).constData());
    link = std::make_unique<QLocalSocket>();
    QVERIFY(ConsoleRecordExchange::connectLink(link.get()) && m_console.logOn(link.get()));
    unchanged("after a restart");

    // Taken by the disk: in force, logged, and the log trimmed with it.
    QCOMPARE(setTerm(link.get(), log, kNewTerm), 0);
    QCOMPARE(term(link.get(), log), kNewTerm);
    // The event and the trimming are polled for, as they may follow the reply.
    QVERIFY2(waitUntil([&] { return fixture.eventIds().contains(log.changeEvent); },
                       kReplyTimeoutMs, 50),
             fixture.agentOutput().right(3000).constData());
    QVERIFY2(waitUntil([&] { return !QFile::exists(oldFile); }, kReplyTimeoutMs, 50),
             fixture.agentOutput().right(3000).constData());
    QCOMPARE(fixture.iniValue(iniFile, iniKey), QString::number(kNewTerm));
    link.reset();
    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestLogTermsOnFailingDisk)
#include "tst_logtermsonfailingdisk.moc"
