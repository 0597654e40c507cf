#include "CommonDirUtils.h"
#include "DataLog.h"
#include "DeferredReply.h"
#include "MessageGrammar.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <thread>

namespace {
long long at(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms)).toMSecsSinceEpoch();
}

QString timeText(long long ms)
{
    char buffer[64];
    char *out = buffer;
    PutTime(ms, &out);
    return QString::fromLatin1(buffer);
}

QString dataDir()
{
    return QString::fromStdString(CommonDirUtils::instance()->getDataDir());
}

QString dayFile(const QDate &day)
{
    return dataDir() + "/datalog" + day.toString("MMdd") + ".txt";
}

void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
}

// The brace groups of a reply, in order.
QStringList groups(const QString &reply)
{
    QStringList found;
    int depth = 0;
    QString current;
    bool quoted = false;
    for (int i = reply.indexOf('{'); i >= 0 && i < reply.size(); ++i) {
        const QChar c = reply[i];
        if (quoted) {
            current += c;
            if (c == '\\' && i + 1 < reply.size())
                current += reply[++i];
            else if (c == '"')
                quoted = false;
        } else if (c == '{') {
            if (depth++ > 0)
                current += c;
        } else if (c == '}') {
            if (--depth == 0) {
                found << current;
                current.clear();
            } else {
                current += c;
            }
        } else {
            if (c == '"')
                quoted = true;
            current += c;
        }
    }
    return found;
}

// The last value of each record group: the record's battery capacity, used
// here as the record's number.
QList<int> numbers(const QStringList &recordGroups)
{
    QList<int> out;
    for (const QString &g : recordGroups)
        out << g.section(',', -1).toInt();
    return out;
}

QString values(int n)
{
    return QString("%1,0,0,0,0,0,0,0,%1").arg(n);
}

class LockableDataLog : public DataLog
{
public:
    using DataLog::DataLog;
    QMutex &storeLock() { return m_storeLock; }
};
} // namespace

class TestDataLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordLine();
    void recordIdRoundTrip();
    void recordValues_data();
    void recordValues();
    void handlesAndReuse();
    void initDropsOnlyDescending();
    void statistics_data();
    void statistics();
    void pages();
    void sampling_data();
    void sampling();
    void searchOverSeveralDays();
    void searchByUpsId();
    void replyErrors_data();
    void replyErrors();
    void brokenStoredLine();
    void headline();
    void truncationKeepsTheTerm_data();
    void truncationKeepsTheTerm();
    void deleteAllRemovesEveryDayFile();
    void deleteAllReportsFailure();
    void consoleCommandsAreAnsweredLater();

private:
    std::string run(const QString &command) { return m_log->ComDispatch(command.toStdString()); }
    QString runQ(const QString &command) { return QString::fromStdString(run(command)); }
    // count records numbered 0.. at one-minute steps from the clock's time.
    void recordSeries(int count, const std::string &id = "SN1Model");
    QString beginAll(bool ascending = true);

    QTemporaryDir *m_root = nullptr;
    long long m_now = 0;
    std::unique_ptr<LockableDataLog> m_log;
};

void TestDataLog::init()
{
    m_root = new QTemporaryDir(QDir::tempPath() + "/dlog.XXXXXX");
    QVERIFY(m_root->isValid());
    qputenv("VYX_ROOT", m_root->path().toUtf8());
    m_now = at(2024, 3, 14, 12, 0);
    m_log = std::make_unique<LockableDataLog>(15, [this] { return m_now; });
}

void TestDataLog::cleanup()
{
    m_log.reset();
    delete m_root;
    m_root = nullptr;
}

void TestDataLog::recordSeries(int count, const std::string &id)
{
    for (int i = 0; i < count; ++i) {
        QCOMPARE(m_log->Record(id, values(i).toStdString()), 0);
        m_now += 60000;
    }
}

QString TestDataLog::beginAll(bool ascending)
{
    return runQ(QString("%1(2024-03-01 00:00:00.000,2024-04-01 00:00:00.000)")
                    .arg(ascending ? "BEGIN_SEARCH_DATALOG_ASC" : "BEGIN_SEARCH_DATALOG"));
}

void TestDataLog::recordLine()
{
    m_now = at(2024, 3, 14, 9, 5, 7, 42);
    QCOMPARE(m_log->Record("SN1Model", "2301,-5,500,0,37,251,25,136,100"), 0);
    QFile file(dayFile(QDate(2024, 3, 14)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()),
             "2024-03-14 09:05:07.042,\"SN1Model\",2301,-5,500,0,37,251,25,136,100\n");

    // A text that does not read writes nothing.
    QCOMPARE(m_log->Record("SN1Model", "1,2,3"), -1);
    QCOMPARE(m_log->Record("SN1Model", "a,b,c,d,e,f,g,h,i"), -1);
    QCOMPARE(m_log->Dump(m_now).size(), size_t(1));
}

void TestDataLog::recordIdRoundTrip()
{
    // An id with quotes, a backslash or a line break must neither break the
    // line nor forge another record.
    const std::string id = "SN\"1\\x\nModel";
    QCOMPARE(m_log->Record(id, values(7).toStdString()), 0);
    QCOMPARE(m_log->Dump(m_now).size(), size_t(1));
    const QString reply = beginAll();
    QCOMPARE(groups(reply).value(2), QString("1"));
    DataElement element;
    QVERIFY(DataLog::parseLine(m_log->Dump(m_now).front(), element));
    QCOMPARE(element.upsId, id);
    QCOMPARE(element.values[8], int16_t(7));
}

void TestDataLog::recordValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("in range") << "1,-2,3,-4,5,-6,7,-8,9"
                              << "1,-2,3,-4,5,-6,7,-8,9";
    QTest::newRow("clamped, not wrapped")
        << "40000,-40000,32767,-32768,65536,99999999999,-1,0,32768"
        << "32767,-32768,32767,-32768,32767,32767,-1,0,32767";
    QTest::newRow("blanks and hex") << " 1, 2,0x10,3,4,5,6,7,8"
                                    << "1,2,16,3,4,5,6,7,8";
}

void TestDataLog::recordValues()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(m_log->Record("U", text.toStdString()), 0);
    const QString line = QString::fromStdString(m_log->Dump(m_now).front());
    QCOMPARE(line.section(',', 2), stored);
}

void TestDataLog::handlesAndReuse()
{
    recordSeries(2);
    QCOMPARE(groups(beginAll()).value(1), QString("512"));
    QCOMPARE(groups(beginAll(false)).value(1), QString("513"));
    // A search with no records holds its handle as well.
    QCOMPARE(runQ("BEGIN_SEARCH_DATALOG(2000-01-01 00:00:00.000,2000-01-02 00:00:00.000)"),
             QString("RES_BEGIN_SEARCH_DATALOG{0}{514}{0}"));
    QCOMPARE(run("END_SEARCH_DATALOG(513)"), std::string("RES_END_SEARCH_DATALOG{0}"));
    QCOMPARE(run("END_SEARCH_DATALOG(513)"), std::string("RES_END_SEARCH_DATALOG{-1}"));
    QCOMPARE(groups(beginAll()).value(1), QString("513"));
    QCOMPARE(groups(beginAll()).value(1), QString("515"));
    QCOMPARE(run("GET_SEARCH_DATALOG(999,0,5)"), std::string("RES_GET_SEARCH_DATALOG{-1}"));
}

void TestDataLog::initDropsOnlyDescending()
{
    recordSeries(3);
    QCOMPARE(groups(beginAll(false)).value(1), QString("512"));
    QCOMPARE(groups(beginAll(true)).value(1), QString("513"));
    QCOMPARE(run("INIT_SEARCH_DATALOG"), std::string("RES_INIT_SEARCH_DATALOG{0}"));
    QCOMPARE(run("GET_SEARCH_DATALOG(512,0,10)"), std::string("RES_GET_SEARCH_DATALOG{-1}"));
    QCOMPARE(numbers(groups(runQ("GET_SEARCH_DATALOG(513,0,10)")).mid(1)), (QList<int>{0, 1, 2}));
    // The freed handle is the next one given out.
    QCOMPARE(groups(beginAll()).value(1), QString("512"));
    QCOMPARE(run("INIT_SEARCH_DATALOG(1,2)"), std::string("RES_INIT_SEARCH_DATALOG{0}"));
}

void TestDataLog::statistics_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("reply");
    const QString tail = ",0,0,0,0,0,0,0,0";
    QTest::newRow("rounds half up") << QStringList{"1" + tail, "2" + tail}
                                    << "{2}{2,0,0,0,0,0,0,0,0}{1,0,0,0,0,0,0,0,0}"
                                       "{2,0,0,0,0,0,0,0,0}";
    QTest::newRow("negative truncates toward zero")
        << QStringList{"-1" + tail, "-2" + tail, "-2" + tail}
        << "{3}{-1,0,0,0,0,0,0,0,0}{-2,0,0,0,0,0,0,0,0}{-1,0,0,0,0,0,0,0,0}";
    QTest::newRow("single record") << QStringList{"5,-6,7,-8,9,10,11,12,13"}
                                   << "{1}{5,-6,7,-8,9,10,11,12,13}{5,-6,7,-8,9,10,11,12,13}"
                                      "{5,-6,7,-8,9,10,11,12,13}";
    QTest::newRow("extremes do not overflow")
        << QStringList{"32767" + tail, "32767" + tail, "-32768" + tail}
        << "{3}{32767,0,0,0,0,0,0,0,0}{-32768,0,0,0,0,0,0,0,0}{10922,0,0,0,0,0,0,0,0}";
}

void TestDataLog::statistics()
{
    QFETCH(QStringList, records);
    QFETCH(QString, reply);
    for (const QString &r : records) {
        QCOMPARE(m_log->Record("U", r.toStdString()), 0);
        m_now += 1000;
    }
    for (const bool ascending : {true, false}) {
        const QString got = beginAll(ascending);
        const QString word =
            ascending ? "RES_BEGIN_SEARCH_DATALOG_ASC{0}" : "RES_BEGIN_SEARCH_DATALOG{0}";
        QVERIFY2(got.startsWith(word), qPrintable(got));
        QCOMPARE(got.mid(got.indexOf('}', word.size()) + 1), reply);
    }
}

void TestDataLog::pages()
{
    recordSeries(6);
    const QStringList begin = groups(beginAll(false));
    QCOMPARE(begin.value(2), QString("6"));
    // Descending: newest first; a page is the stored line in braces.
    const QString page = runQ("GET_SEARCH_DATALOG(512,1,3)");
    QVERIFY(page.startsWith("RES_GET_SEARCH_DATALOG{0}{"));
    QCOMPARE(numbers(groups(page).mid(1)), (QList<int>{4, 3, 2}));
    QCOMPARE(groups(page).value(1),
             timeText(at(2024, 3, 14, 12, 4)) + ",\"SN1Model\"," + values(4));
    QCOMPARE(numbers(groups(runQ("GET_SEARCH_DATALOG(512,4,10)")).mid(1)), (QList<int>{1, 0}));
    QCOMPARE(run("GET_SEARCH_DATALOG(512,6,1)"), std::string("RES_GET_SEARCH_DATALOG{0}"));
    QCOMPARE(run("GET_SEARCH_DATALOG(512,0,0)"), std::string("RES_GET_SEARCH_DATALOG{0}"));
    QCOMPARE(run("GET_SEARCH_DATALOG(512,-1,3)"), std::string("RES_GET_SEARCH_DATALOG{-1}"));

    // The search is a copy: records added later do not appear in it.
    recordSeries(2);
    QCOMPARE(groups(runQ("GET_SEARCH_DATALOG(512,0,100)")).size(), 7);
}

void TestDataLog::sampling_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QList<int>>("positions"); // empty: the {-1} reply
    QTest::newRow("evenly spaced") << "2,8,4" << QList<int>{2, 4, 6, 8};
    QTest::newRow("past the end") << "3,8,4" << QList<int>{};
    QTest::newRow("repeats when range < number") << "0,2,4" << QList<int>{0, 0, 1, 1};
    QTest::newRow("whole search") << "0,10,10" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("zero range") << "9,0,2" << QList<int>{9, 9};
    QTest::newRow("number 0") << "0,10,0" << QList<int>{};
    QTest::newRow("negative start") << "-1,5,2" << QList<int>{};
    QTest::newRow("negative range") << "2,-1,2" << QList<int>{};
    QTest::newRow("start at size") << "10,0,1" << QList<int>{};
    QTest::newRow("uneven steps") << "0,10,3" << QList<int>{0, 3, 6};
}

void TestDataLog::sampling()
{
    QFETCH(QString, args);
    QFETCH(QList<int>, positions);
    recordSeries(10);
    QCOMPARE(groups(beginAll()).value(2), QString("10"));
    const QString reply = runQ("GET_SEARCH_SAMPLING_DATALOG(512," + args + ")");
    if (positions.isEmpty()) {
        QCOMPARE(reply, QString("RES_GET_SEARCH_SAMPLING_DATALOG{-1}"));
        return;
    }
    QVERIFY(reply.startsWith("RES_GET_SEARCH_SAMPLING_DATALOG{0}"));
    QCOMPARE(numbers(groups(reply).mid(1)), positions);
}

void TestDataLog::searchOverSeveralDays()
{
    // Records around two midnights, a day file each, and one just outside.
    const QList<long long> times = {at(2024, 3, 12, 23, 59, 59, 999), at(2024, 3, 13, 0, 0),
                                    at(2024, 3, 13, 12, 0), at(2024, 3, 14, 0, 0, 0, 1),
                                    at(2024, 3, 14, 8, 0)};
    for (int i = 0; i < times.size(); ++i) {
        m_now = times[i];
        QCOMPARE(m_log->Record("U", values(i).toStdString()), 0);
    }
    QVERIFY(QFile::exists(dayFile(QDate(2024, 3, 12))));
    QVERIFY(QFile::exists(dayFile(QDate(2024, 3, 13))));
    // from <= t < to
    const QString range = "(2024-03-12 23:59:59.999,2024-03-14 08:00:00.000)";
    QStringList asc = groups(runQ("BEGIN_SEARCH_DATALOG_ASC" + range));
    QCOMPARE(asc.value(2), QString("4"));
    QCOMPARE(numbers(groups(runQ("GET_SEARCH_DATALOG(512,0,10)")).mid(1)),
             (QList<int>{0, 1, 2, 3}));
    QStringList desc = groups(runQ("BEGIN_SEARCH_DATALOG" + range));
    QCOMPARE(desc.value(1), QString("513"));
    QCOMPARE(numbers(groups(runQ("GET_SEARCH_DATALOG(513,0,10)")).mid(1)),
             (QList<int>{3, 2, 1, 0}));
}

void TestDataLog::searchByUpsId()
{
    recordSeries(2, "SN1Model");
    recordSeries(1, "sn1model");
    recordSeries(1, "SN1Model ");
    recordSeries(1, "SN1Model");
    const QString base = "BEGIN_SEARCH_DATALOG_ASC(2024-03-01 00:00:00.000,2024-04-01 00:00:00.000";
    QCOMPARE(groups(runQ(base + ",\"SN1Model\")")).value(2), QString("3"));
    QCOMPARE(groups(runQ(base + ",\"sn1model\")")).value(2), QString("1"));
    QCOMPARE(runQ(base + ",\"nobody\")"), QString("RES_BEGIN_SEARCH_DATALOG_ASC{0}{514}{0}"));
    QCOMPARE(groups(runQ(base + ")")).value(2), QString("5"));
}

void TestDataLog::replyErrors_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    QTest::newRow("not a command") << "GET_SEARCH"
                                   << "UNKNOWN_COMMAND";
    QTest::newRow("lower case") << "get_search_datalog(512,0,1)"
                                << "UNKNOWN_COMMAND";
    QTest::newRow("missing arguments") << "GET_SEARCH_DATALOG(512)"
                                       << "PARSE_ERROR";
    QTest::newRow("not an identifier") << "(GET_SEARCH_DATALOG)"
                                       << "PARSE_ERROR";
    QTest::newRow("empty") << ""
                           << "PARSE_ERROR";
    QTest::newRow("begin without times") << "BEGIN_SEARCH_DATALOG(5,6)"
                                         << "PARSE_ERROR";
    QTest::newRow("headline without count") << "GET_HEADLINE_DATALOG()"
                                            << "PARSE_ERROR";
    QTest::newRow("sampling short") << "GET_SEARCH_SAMPLING_DATALOG(512,1,2)"
                                    << "PARSE_ERROR";
    QTest::newRow("end without handle") << "END_SEARCH_DATALOG"
                                        << "PARSE_ERROR";
    QTest::newRow("end unknown") << "END_SEARCH_DATALOG(1)"
                                 << "RES_END_SEARCH_DATALOG{-1}";
    QTest::newRow("trailing text ignored") << "END_SEARCH_DATALOG(1) and more"
                                           << "RES_END_SEARCH_DATALOG{-1}";
    QTest::newRow("headline zero") << "GET_HEADLINE_DATALOG(0)"
                                   << "RES_GET_HEADLINE_DATALOG{0}";
}

void TestDataLog::replyErrors()
{
    QFETCH(QString, command);
    QFETCH(QString, reply);
    QCOMPARE(runQ(command), reply);
}

void TestDataLog::brokenStoredLine()
{
    recordSeries(2);
    QFile file(dayFile(QDate(2024, 3, 14)));
    QVERIFY(file.open(QIODevice::Append));
    file.write(timeText(m_now).toUtf8() + ",\"SN1Model\",1,2,3\n");
    file.close();
    m_now += 1000;
    recordSeries(1);
    QCOMPARE(beginAll(), QString("RES_BEGIN_SEARCH_DATALOG_ASC{-1}"));
    QCOMPARE(beginAll(false), QString("RES_BEGIN_SEARCH_DATALOG{-1}"));
    // The failed searches hold no handle.
    QCOMPARE(runQ("BEGIN_SEARCH_DATALOG(2000-01-01 00:00:00.000,2000-01-02 00:00:00.000)"),
             QString("RES_BEGIN_SEARCH_DATALOG{0}{512}{0}"));
}

void TestDataLog::headline()
{
    // The newest lines come from today's real day files.
    m_now = GetNowTime() - 10 * 60000;
    recordSeries(3, "A");
    recordSeries(1, "B");
    recordSeries(1, "A");
    QString reply = runQ("GET_HEADLINE_DATALOG(3)");
    QVERIFY(reply.startsWith("RES_GET_HEADLINE_DATALOG{0}{"));
    QCOMPARE(numbers(groups(reply).mid(1)), (QList<int>{0, 0, 2}));
    reply = runQ("GET_HEADLINE_DATALOG(3,\"A\")");
    QCOMPARE(numbers(groups(reply).mid(1)), (QList<int>{0, 2, 1}));
    reply = runQ("GET_HEADLINE_DATALOG(9,\"B\")");
    QCOMPARE(groups(reply).mid(1).size(), 1);
    QCOMPARE(runQ("GET_HEADLINE_DATALOG(-4)"), QString("RES_GET_HEADLINE_DATALOG{0}"));

    QFile file(dayFile(QDate::currentDate()));
    QVERIFY(file.open(QIODevice::Append));
    file.write("garbage line\n");
    file.close();
    QCOMPARE(runQ("GET_HEADLINE_DATALOG(3)"), QString("RES_GET_HEADLINE_DATALOG{-1}"));
}

void TestDataLog::truncationKeepsTheTerm_data()
{
    QTest::addColumn<int>("term");
    QTest::addColumn<int>("keptDays"); // today and the days before it
    QTest::newRow("one week") << 1 << 9;
    QTest::newRow("zero") << 0 << 2;
    QTest::newRow("negative is zero") << -3 << 2;
    QTest::newRow("above the limit is 34 weeks") << 60 << 7 * 34 + 2;
}

void TestDataLog::truncationKeepsTheTerm()
{
    QFETCH(int, term);
    QFETCH(int, keptDays);
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_now).date();
    const int made = std::min(keptDays + 5, 300);
    for (int i = 0; i < made; ++i)
        touch(dayFile(today.addDays(-i)));
    QCOMPARE(m_log->SetTerm(term), 0);
    QCOMPARE(m_log->term(), qBound(0, term, DataLog::MAX_TERM_WEEKS));
    for (int i = 0; i < made; ++i)
        QVERIFY2(QFile::exists(dayFile(today.addDays(-i))) == (i < keptDays),
                 qPrintable(QString::number(i)));

    // Creating the log with a term truncates as well.
    for (int i = 0; i < made; ++i)
        touch(dayFile(today.addDays(-i)));
    m_log = std::make_unique<LockableDataLog>(term, [this] { return m_now; });
    for (int i = 0; i < made; ++i)
        QVERIFY(QFile::exists(dayFile(today.addDays(-i))) == (i < keptDays));
}

void TestDataLog::deleteAllRemovesEveryDayFile()
{
    recordSeries(4);
    QCOMPARE(groups(beginAll()).value(2), QString("4"));
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_now).date();
    touch(dayFile(today.addDays(-200))); // beyond the store's 120-day window
    touch(dataDir() + "/eventlog0101.txt");
    touch(dataDir() + "/datalog0101.txt.keep");

    QCOMPARE(run("DELETE_ALL_DATALOG"), std::string("RES_DELETE_ALL_DATALOG{0}"));
    QCOMPARE(QDir(dataDir()).entryList({"datalog????.txt"}, QDir::Files), QStringList());
    QVERIFY(QFile::exists(dataDir() + "/eventlog0101.txt"));
    QVERIFY(QFile::exists(dataDir() + "/datalog0101.txt.keep"));

    m_now = GetNowTime();
    QCOMPARE(run("GET_HEADLINE_DATALOG(5)"), std::string("RES_GET_HEADLINE_DATALOG{0}"));
    // A search begun before the delete keeps its records.
    QCOMPARE(numbers(groups(runQ("GET_SEARCH_DATALOG(512,0,10)")).mid(1)),
             (QList<int>{0, 1, 2, 3}));
    // Records go on after the delete.
    QCOMPARE(m_log->Record("U", values(1).toStdString()), 0);
    QCOMPARE(m_log->Dump(m_now).size(), size_t(1));
}

void TestDataLog::deleteAllReportsFailure()
{
    recordSeries(1);
    // Something of a day file's name that cannot be removed.
    QVERIFY(QDir().mkpath(dataDir() + "/datalog0102.txt"));
    QCOMPARE(run("DELETE_ALL_DATALOG"), std::string("RES_DELETE_ALL_DATALOG{-1}"));
    QVERIFY(!QFile::exists(dayFile(QDate(2024, 3, 14))));
    QVERIFY(QDir().rmdir(dataDir() + "/datalog0102.txt"));

    // A store that stays busy.
    recordSeries(1);
    QSemaphore locked, release;
    std::thread holder([&] {
        m_log->storeLock().lock();
        locked.release();
        release.acquire();
        m_log->storeLock().unlock();
    });
    locked.acquire();
    const std::string reply = run("DELETE_ALL_DATALOG");
    release.release();
    holder.join();
    QCOMPARE(reply, std::string("RES_DELETE_ALL_DATALOG{-1}"));
    QVERIFY(QFile::exists(dayFile(QDate(2024, 3, 14))));
}

// For a console the commands run on the data log's own thread: Serve returns
// at once, the console's completion gets on the main thread what ComDispatch
// answers, and the follow-up runs after it. Without a console waiting they
// are answered within the call.
void TestDataLog::consoleCommandsAreAnsweredLater()
{
    recordSeries(3);
    QVERIFY(DataLog::IsCommand("GET_SEARCH_DATALOG(512,0,10)"));
    QVERIFY(DataLog::IsCommand("INIT_SEARCH_DATALOG"));
    QVERIFY(!DataLog::IsCommand("GET_DATALOG_TERM"));
    QVERIFY(!DataLog::IsCommand("GET_SEARCH_DATALOGX(1)"));

    QThread *const mainThread = QThread::currentThread();
    QStringList events;
    const auto serve = [&](const QString &command) {
        bool answered = false;
        QString answer;
        const std::string text = command.toStdString();
        DeferredReply::Scope scope([&](const std::string &reply) {
            answer = QString::fromStdString(reply);
            answered = true;
            events << "answered" +
                          QString(QThread::currentThread() == mainThread ? "" : " elsewhere");
        });
        const std::string immediate = m_log->Serve(text, [&](const std::string &reply) {
            events << "then " + QString::fromStdString(reply);
        });
        if (!scope.taken() || !immediate.empty() || answered)
            return QString("answered within the call");
        return QTest::qWaitFor([&] { return answered && events.size() >= 2; }, 10000)
                   ? answer
                   : QString("no answer");
    };
    QCOMPARE(serve("BEGIN_SEARCH_DATALOG_ASC(2024-03-01 00:00:00.000,2024-04-01 00:00:00.000)")
                 .left(int(std::strlen("RES_BEGIN_SEARCH_DATALOG_ASC{0}{512}{3}"))),
             QString("RES_BEGIN_SEARCH_DATALOG_ASC{0}{512}{3}"));
    QCOMPARE(numbers(groups(serve("GET_SEARCH_DATALOG(512,0,10)")).mid(1)), (QList<int>{0, 1, 2}));
    events.clear();
    QCOMPARE(serve("DELETE_ALL_DATALOG"), QString("RES_DELETE_ALL_DATALOG{0}"));
    QCOMPARE(events, (QStringList{"answered", "then RES_DELETE_ALL_DATALOG{0}"}));
    QCOMPARE(QDir(dataDir()).entryList({"datalog????.txt"}, QDir::Files), QStringList());

    events.clear();
    QCOMPARE(m_log->Serve("END_SEARCH_DATALOG(512)",
                          [&](const std::string &reply) {
                              events << "then " + QString::fromStdString(reply);
                          }),
             std::string("RES_END_SEARCH_DATALOG{0}"));
    QCOMPARE(events, QStringList{"then RES_END_SEARCH_DATALOG{0}"});
}

QTEST_GUILESS_MAIN(TestDataLog)
#include "tst_datalog.moc"
