// The real agent, in the zone Europe/Berlin, holds three weeks of history
// around a summer-time change, in its own day-file format: one data record a
// minute and an event every quarter of an hour. A console on the local socket
// searches both logs as the console's log screens do, newest first, and pages
// through them to the end: every record comes back once, in order, with its
// exact time and values, and the agent's memory stays bounded, also while its
// TLS port is taken by another program. A search the console leaves open ends
// with its logon, and the day files it held are let go.

#include "AgentFixture.h"
#include "ConsoleLinkFrame.h"
#include "ConsoleRecordExchange.h"
#include "DataClass.h"
#include "EscapeSequence.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordMetaTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSet>
#include <QTcpServer>
#include <QTest>
#include <QTimeZone>

#include <ctime>
#include <memory>
#include <set>

namespace {

constexpr int PAGE = 100;
constexpr int DAYS_BEFORE = 10; // of the change
constexpr int DAYS_AFTER = 11;  // from the change's day on
const char *const UPS_ID = "SIMUPS-HISTORY";

QString stamp(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString("yyyy-MM-dd hh:mm:ss.zzz");
}

// The log's removal window: the data log and the event log, both with their
// default term of 15 weeks, remove the 120 day files before the day 106 days
// ago, whatever their year.
std::set<QString> removedNames()
{
    std::set<QString> names;
    const QDate limit = QDate::currentDate().addDays(-(7 * 15 + 1));
    for (int i = 1; i <= 120 + 2; ++i)
        names.insert(limit.addDays(2 - i).toString("MMdd"));
    return names;
}

// The newest summer-time change before the last days whose three weeks of
// day files the agent keeps.
QDate lastKeptChange()
{
    const QTimeZone berlin("Europe/Berlin");
    const std::set<QString> removed = removedNames();
    const QDateTime now = QDateTime::currentDateTime();
    QTimeZone::OffsetDataList changes = berlin.transitions(now.addYears(-2), now.addDays(-15));
    for (int i = changes.size() - 1; i >= 0; --i) {
        const QDate day = changes[i].atUtc.toLocalTime().date();
        bool kept = true;
        for (QDate d = day.addDays(-DAYS_BEFORE); d < day.addDays(DAYS_AFTER); d = d.addDays(1))
            kept = kept && !removed.count(d.toString("MMdd"));
        if (kept)
            return day;
    }
    return QDate();
}

struct DataRecord
{
    qint64 time;
    qlonglong values[9];
};

struct EventRecord
{
    qint64 time;
    int id;
    QString text;
};

} // namespace

class TestLogSearchHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dataLogPagesEveryRecordOnce();
    void eventLogPagesEveryRecordOnce();
    void searchLeftOpenEndsWithTheLogon();

private:
    void writeHistory();
    bool connectAndLogOn();
    // The reply; *ok false when none came.
    ExternalCommunicationDataClass exchange(const QString &dataId, bool *ok = nullptr);
    CommandClass *command(const QString &dataId, const QString &name);
    // Begins a descending search over the history; its handle and total.
    bool begin(const QString &log, qlonglong *handle, qlonglong *total);
    QList<CommandClass> page(const QString &log, qlonglong handle, qlonglong start);
    // The history's data-log day files the agent holds open, by name: what a
    // search holds, whatever else the agent may be opening or closing.
    QSet<QString> heldHistoryFiles() const;
    // The agent's resident memory, in KiB.
    qint64 agentResidentKiB() const;

    QByteArray m_savedTz;
    bool m_hadTz = false;
    std::unique_ptr<AgentFixture> m_agent;
    ConsoleRecordExchange m_exchange;
    QLocalSocket m_link;
    QTcpServer m_portHolder;
    QDate m_change;
    QDateTime m_from;
    QDateTime m_to;
    std::vector<DataRecord> m_data;
    std::vector<EventRecord> m_events;
    QSet<QString> m_dataFileNames;
};

void TestLogSearchHistory::initTestCase()
{
    // Set before the fixture: the agent takes this process's environment.
    m_hadTz = qEnvironmentVariableIsSet("TZ");
    m_savedTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    m_agent = std::make_unique<AgentFixture>();
    QVERIFY(m_agent->isValid());
    registerRecordMetaTypes();
    m_exchange.init();

    m_change = lastKeptChange();
    QVERIFY(m_change.isValid());
    m_from = QDateTime(m_change.addDays(-DAYS_BEFORE), QTime(0, 0));
    m_to = QDateTime(m_change.addDays(DAYS_AFTER), QTime(0, 0));
    writeHistory();
    // Another program holds the agent's TLS port: its TLS listener fails.
    QVERIFY(m_portHolder.listen(QHostAddress::LocalHost));
    QVERIFY(m_agent->writeConsoleSettings(m_portHolder.serverPort()));
    qInfo("history from %s to %s around the change of %s: %zu data records, %zu events",
          qPrintable(m_from.toString(Qt::ISODate)), qPrintable(m_to.toString(Qt::ISODate)),
          qPrintable(m_change.toString(Qt::ISODate)), m_data.size(), m_events.size());
    QVERIFY(m_agent->startWithSimulator("on-line.scn"));
    QVERIFY(connectAndLogOn());
}

void TestLogSearchHistory::cleanupTestCase()
{
    m_link.abort();
    if (m_agent)
        QCOMPARE(m_agent->stopAgent(), 0);
    m_agent.reset();
    if (m_hadTz)
        qputenv("TZ", m_savedTz);
    else
        qunsetenv("TZ");
    tzset();
}

void TestLogSearchHistory::writeHistory()
{
    const QString dataDir = m_agent->rooted("/var/lib/KAVEX/VYX/1.0/DATA/");
    const QString logDir = m_agent->rooted("/var/lib/KAVEX/VYX/1.0/LOG/");
    QVERIFY(QDir().mkpath(dataDir) && QDir().mkpath(logDir));
    const QList<int> ids = {2001, 1001, 2002, 1002, 3001};
    QMap<QString, QByteArray> dataFiles;
    QMap<QString, QByteArray> eventFiles;
    int n = 0;
    for (qint64 t = m_from.toMSecsSinceEpoch(); t < m_to.toMSecsSinceEpoch(); t += 60000, ++n) {
        // The repeated hour of an autumn change names two instants with one
        // text: local time cannot tell them apart, so it holds no record.
        if (stamp(t) == stamp(t + 3600000) || stamp(t) == stamp(t - 3600000))
            continue;
        const QString day = QDateTime::fromMSecsSinceEpoch(t).date().toString("MMdd");
        DataRecord record{t, {}};
        QByteArray line = stamp(t).toLatin1() + ",\"" + UPS_ID + "\"";
        for (int v = 0; v < 9; ++v) {
            // Both ends of the stored range turn up now and then.
            record.values[v] = n % 997 == v ? (v % 2 ? -32768 : 32767) : (n * (v + 3)) % 4001 - 900;
            line += "," + QByteArray::number(record.values[v]);
        }
        m_data.push_back(record);
        dataFiles[day] += line + "\n";
        if (n % 15 == 0) {
            const qint64 at = t + 1234;
            EventRecord event{at, ids[(n / 15) % ids.size()],
                              QString("[e2e] event %1, \"quoted\" \u96fb\u6e90").arg(n)};
            m_events.push_back(event);
            eventFiles[day] += stamp(at).toLatin1() + "," + QByteArray::number(event.id) + "," +
                               QByteArray::fromStdString(
                                   EscapeSequence::encode(event.text.toUtf8().toStdString())) +
                               "\n";
        }
    }
    for (auto it = dataFiles.cbegin(); it != dataFiles.cend(); ++it) {
        QFile file(dataDir + "datalog" + it.key() + ".txt");
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(it.value()) == it.value().size());
        m_dataFileNames.insert(QFileInfo(file).fileName());
    }
    for (auto it = eventFiles.cbegin(); it != eventFiles.cend(); ++it) {
        QFile file(logDir + "eventlog" + it.key() + ".txt");
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(it.value()) == it.value().size());
    }
    // One of the days is a summer-time change: 23 or 25 hours of records.
    QVERIFY(m_data.size() != size_t(DAYS_BEFORE + DAYS_AFTER) * 1440);
}

bool TestLogSearchHistory::connectAndLogOn()
{
    return ConsoleRecordExchange::connectLink(&m_link) && m_exchange.logOn(&m_link);
}

CommandClass *TestLogSearchHistory::command(const QString &dataId, const QString &name)
{
    DataClass *data = m_exchange.record(dataId);
    return data ? data->commandMap.value(name) : nullptr;
}

ExternalCommunicationDataClass TestLogSearchHistory::exchange(const QString &dataId, bool *ok)
{
    bool received = false;
    if (!ok)
        ok = &received;
    *ok = false;
    if (m_link.state() != QLocalSocket::ConnectedState)
        return ExternalCommunicationDataClass();
    const QList<ExternalCommunicationDataClass> replies = m_exchange.exchange(&m_link, dataId);
    *ok = !replies.isEmpty();
    return *ok ? replies.first() : ExternalCommunicationDataClass();
}

bool TestLogSearchHistory::begin(const QString &log, qlonglong *handle, qlonglong *total)
{
    CommandClass *beginCommand = command("DATA_ID_BEGIN_SEARCH_" + log, "BEGIN_SEARCH_" + log);
    beginCommand->argument1 = m_from;
    beginCommand->argument2 = m_to;
    bool ok = false;
    const ExternalCommunicationDataClass reply = exchange("DATA_ID_BEGIN_SEARCH_" + log, &ok);
    const CommandClass began = reply.commandClassMap().value("BEGIN_SEARCH_" + log);
    *handle = began.itemMap.value("ITEM_" + log + "_SEARCH_HANDLE").toLongLong();
    // The event log gives its count as "n,".
    *total = began.itemMap.value("ITEM_" + log + "_TOTAL_NUMBER")
                 .toString()
                 .section(',', 0, 0)
                 .toLongLong();
    return ok && reply.getCommuError() == 0 && began.result.toInt() == 0;
}

QList<CommandClass> TestLogSearchHistory::page(const QString &log, qlonglong handle,
                                               qlonglong start)
{
    CommandClass *get = command("DATA_ID_GET_SEARCH_" + log, "GET_SEARCH_" + log);
    get->argument1 = handle;
    get->argument2 = start;
    get->argument3 = PAGE;
    QList<CommandClass> rows;
    const ExternalCommunicationDataClass reply = exchange("DATA_ID_GET_SEARCH_" + log);
    for (const QVariant &row :
         reply.commandClassMap().value("GET_SEARCH_" + log).listMap.value("ITEM_" + log + "_LIST"))
        rows << row.value<CommandClass>();
    return rows;
}

qint64 TestLogSearchHistory::agentResidentKiB() const
{
    QFile status(QString("/proc/%1/status").arg(m_agent->agentPid()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QSet<QString> TestLogSearchHistory::heldHistoryFiles() const
{
    const QString dataDir =
        QFileInfo(m_agent->rooted("/var/lib/KAVEX/VYX/1.0/DATA")).canonicalFilePath();
    QSet<QString> held;
    const QString fdDir = QString("/proc/%1/fd/").arg(m_agent->agentPid());
    for (const QString &fd :
         QDir(fdDir).entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)) {
        const QFileInfo target(QFile::symLinkTarget(fdDir + fd));
        if (target.absolutePath() == dataDir && m_dataFileNames.contains(target.fileName()))
            held.insert(target.fileName());
    }
    return held;
}

void TestLogSearchHistory::dataLogPagesEveryRecordOnce()
{
    const qint64 before = agentResidentKiB();
    qint64 peak = before;
    qlonglong handle = 0;
    qlonglong total = 0;
    QVERIFY(begin("DATALOG", &handle, &total));
    QCOMPARE(total, qlonglong(m_data.size()));
    static const char *const names[9] = {
        "STRUCT_DATALOG_INPUT_VOLTAGE",   "STRUCT_DATALOG_OUTPUT_VOLTAGE",
        "STRUCT_DATALOG_INPUT_FREQ",      "STRUCT_DATALOG_OUTPUT_FREQ",
        "STRUCT_DATALOG_LOAD_CAPACITY",   "STRUCT_DATALOG_INTERNAL_TEMP",
        "STRUCT_DATALOG_BACKUP_TIME",     "STRUCT_DATALOG_BATTERY_VOLTAGE",
        "STRUCT_DATALOG_BATTERY_CAPACITY"};
    // Newest first: the history from its end.
    size_t expected = m_data.size();
    for (qlonglong start = 0; start < total; start += PAGE) {
        const QList<CommandClass> rows = page("DATALOG", handle, start);
        QCOMPARE(qlonglong(rows.size()), qMin<qlonglong>(PAGE, total - start));
        for (const CommandClass &row : rows) {
            const DataRecord &record = m_data[--expected];
            const QString time = stamp(record.time).left(19);
            if (row.itemMap.value("STRUCT_DATALOG_DATE").toString() != time)
                QFAIL(qPrintable("record " + QString::number(expected) + ": " +
                                 row.itemMap.value("STRUCT_DATALOG_DATE").toString() + " for " +
                                 time));
            for (int v = 0; v < 9; ++v)
                QCOMPARE(row.itemMap.value(names[v]).toLongLong(), record.values[v]);
        }
        peak = qMax(peak, agentResidentKiB());
    }
    // Copies of every record, or every page kept, would take tens of MiB.
    QVERIFY2(peak - before < 16 * 1024,
             qPrintable(QString("the agent grew by %1 KiB").arg(peak - before)));
    QCOMPARE(expected, size_t(0));
    QVERIFY(page("DATALOG", handle, total).isEmpty());

    CommandClass *end = command("DATA_ID_END_SEARCH_DATALOG", "END_SEARCH_DATALOG");
    end->itemMap["ITEM_DATALOG_SEARCH_HANDLE_END"] = handle;
    QCOMPARE(exchange("DATA_ID_END_SEARCH_DATALOG")
                 .commandClassMap()
                 .value("END_SEARCH_DATALOG")
                 .result.toInt(),
             0);
}

void TestLogSearchHistory::eventLogPagesEveryRecordOnce()
{
    qlonglong handle = 0;
    qlonglong total = 0;
    QVERIFY(begin("EVENTLOG", &handle, &total));
    QCOMPARE(total, qlonglong(m_events.size()));
    size_t expected = m_events.size();
    for (qlonglong start = 0; start < total; start += PAGE) {
        const QList<CommandClass> rows = page("EVENTLOG", handle, start);
        QCOMPARE(qlonglong(rows.size()), qMin<qlonglong>(PAGE, total - start));
        for (const CommandClass &row : rows) {
            const EventRecord &event = m_events[--expected];
            QCOMPARE(row.itemMap.value("STRUCT_EVENTLOG_DATE").toString(),
                     stamp(event.time).left(19));
            QCOMPARE(row.itemMap.value("STRUCT_EVENTLOG_ID").toInt(), event.id);
            QCOMPARE(row.itemMap.value("STRUCT_EVENTLOG_CONTENT").toString(), event.text);
        }
    }
    QCOMPARE(expected, size_t(0));
    CommandClass *end = command("DATA_ID_END_SEARCH_EVENTLOG", "END_SEARCH_EVENTLOG");
    end->itemMap["ITEM_EVENTLOG_SEARCH_HANDLE_END"] = handle;
    QCOMPARE(exchange("DATA_ID_END_SEARCH_EVENTLOG")
                 .commandClassMap()
                 .value("END_SEARCH_EVENTLOG")
                 .result.toInt(),
             0);
}

void TestLogSearchHistory::searchLeftOpenEndsWithTheLogon()
{
    // The searches before this one were ended: they hold nothing.
    QTRY_COMPARE_WITH_TIMEOUT(heldHistoryFiles(), QSet<QString>(), 10000);
    qlonglong handle = 0;
    qlonglong total = 0;
    QVERIFY(begin("DATALOG", &handle, &total));
    QCOMPARE(total, qlonglong(m_data.size()));
    // The search holds every day file of its period from its reply on.
    QCOMPARE(m_dataFileNames.size(), DAYS_BEFORE + DAYS_AFTER);
    QVERIFY2(heldHistoryFiles() == m_dataFileNames,
             qPrintable(QStringList(heldHistoryFiles().values()).join(' ')));

    bool ok = false;
    exchange("DATA_ID_LOGOUT", &ok);
    QVERIFY(ok);
    QTRY_COMPARE_WITH_TIMEOUT(heldHistoryFiles(), QSet<QString>(), 10000);
    // The handle went with the logon: a new logon's search may take it again.
    m_link.abort();
    QVERIFY(connectAndLogOn());
    qlonglong again = 0;
    QVERIFY(begin("DATALOG", &again, &total));
    QCOMPARE(again, handle);
}

QTEST_GUILESS_MAIN(TestLogSearchHistory)
#include "tst_logsearchhistory.moc"
