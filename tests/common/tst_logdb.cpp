#include "GatedWrite.h"
#include "LogDB.h"
#include "LogDBWriter.h"
#include "LogSelection.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Local wall-clock text "yyyy-MM-dd hh:mm" to epoch ms, worked out by Qt
// rather than by the grammar the store uses.
qint64 at(const QString &text)
{
    // The text is read as local time, so the instant depends on the zone set in initTestCase:
    // "2024-01-31 23:30" in Berlin is 22:30 UTC.
    const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm"));
    Q_ASSERT(dt.isValid());
    return dt.toMSecsSinceEpoch();
}

// Noon lies far from midnight and from the nightly clock change, so an entry stamped here belongs
// to the given day in summer and winter alike. The seconds only give several entries of one day
// different stamps.
qint64 noonOf(const QDate &day, int second = 0)
{
    return QDateTime(day, QTime(12, 0, second)).toMSecsSinceEpoch();
}

// The line the store must write for an entry.
QString lineOf(qint64 time, const QString &text)
{
    // With an empty text the result is the stamp and its comma, so callers take chopped(1) of it
    // to get the bare stamp.
    return QDateTime::fromMSecsSinceEpoch(time).toString(
               QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
           QLatin1Char(',') + text;
}

QStringList toList(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

// Day files are named by month and day without the year, so 31 January 2023 and 31 January 2024
// both give "0131" and share a file.
QString mmdd(const QDate &day)
{
    return day.toString(QStringLiteral("MMdd"));
}

// A store whose lock a test can hold from another thread, as a long flush or
// read would.
class HeldStore : public LogDB
{
public:
    using LogDB::LogDB;
    // The helper thread must be joined before the members and the base go: destroying a joinable
    // std::thread ends the program, and the helper still has to unlock a lock that belongs to the
    // base.
    ~HeldStore() { release(); }

    // Takes the store lock on a helper thread; it is given back by release()
    // or, with releaseAfterMs >= 0, by the helper itself after that long.
    void hold(int releaseAfterMs = -1)
    {
        // The promise is kept once the helper has the lock, so when hold() returns the store is
        // certainly busy. Without it, a test's next call could reach the store before the helper
        // did.
        std::promise<void> locked;
        std::future<void> isLocked = locked.get_future();
        m_holder = std::thread([this, releaseAfterMs, p = std::move(locked)]() mutable {
            m_storeLock.lock();
            p.set_value();
            // The same thread that locked also unlocks, after release() hands it a permit or, with
            // a time given, when that time runs out first.
            if (releaseAfterMs < 0)
                m_release.acquire();
            else
                m_release.tryAcquire(1, releaseAfterMs);
            m_storeLock.unlock();
        });
        isLocked.wait();
    }

    void release()
    {
        // Nothing was held, or an earlier release() already joined the helper; so a second call
        // and the one from the destructor do no harm.
        if (!m_holder.joinable())
            return;
        m_release.release();
        m_holder.join();
        // A helper whose time ran out has not used the permit released above. Taking back what is
        // left keeps it from ending the next hold() at once.
        m_release.tryAcquire(m_release.available());
    }

private:
    std::thread m_holder;
    QSemaphore m_release;
};

// The file-system calls of a truncation, counted for the paths under a
// prefix while one is set.
std::mutex g_callsMutex;
// Empty means that counting is off. This, the list and the callback below are shared by the
// replaced calls and CountedCalls, so only one CountedCalls can be in use at a time.
std::string g_countedUnder;
QStringList g_counted;
// Runs inside countCall while g_callsMutex is held, just before the file is really removed. It
// must not itself lead to unlink, opendir or lstat, on any path, because the mutex is not
// recursive and the thread would block on itself.
std::function<void(const QString &)> g_beforeUnlink;

// Records a call as "unlink /path" when its path begins with the prefix; rfind with position 0 can
// match only at the very start. The lock is needed because the calls come from the writer's thread
// while the test reads the list from its own.
void countCall(const char *call, const char *path)
{
    std::lock_guard<std::mutex> lock(g_callsMutex);
    if (!g_countedUnder.empty() && path && std::string(path).rfind(g_countedUnder, 0) == 0) {
        g_counted << QString("%1 %2").arg(call, path);
        if (g_beforeUnlink && std::strcmp(call, "unlink") == 0)
            g_beforeUnlink(QString::fromLocal8Bit(path));
    }
}

} // namespace

// Defined in the program itself, this takes the place of the C library's function for calls
// resolved by name at run time, those from shared libraries included. The removal goes straight to
// the kernel, since calling unlink here would only come back to this function; syscall() sets
// errno as the library's version would.
extern "C" int unlink(const char *path)
{
    countCall("unlink", path);
    return int(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

extern "C" DIR *opendir(const char *path)
{
    // A DIR is built by the C library, so a bare system call cannot stand in here as it does for
    // unlink. RTLD_NEXT finds the next definition after this one, and the static keeps it, so the
    // lookup is made once.
    static const auto real =
        reinterpret_cast<DIR *(*)(const char *)>(::dlsym(RTLD_NEXT, "opendir"));
    countCall("opendir", path);
    return real(path);
}

extern "C" int lstat(const char *path, struct stat *st)
{
    countCall("lstat", path);
    // AT_SYMLINK_NOFOLLOW is what makes this lstat and not stat: a link is described itself and
    // not its target.
    return int(::syscall(SYS_newfstatat, AT_FDCWD, path, st, AT_SYMLINK_NOFOLLOW));
}

namespace {
// Counts the calls above for the paths under prefix while it lives.
class CountedCalls
{
public:
    explicit CountedCalls(const QString &prefix)
    {
        std::lock_guard<std::mutex> lock(g_callsMutex);
        // The calls receive paths as bytes, so the prefix is encoded the way Qt encodes file names
        // before the two are compared.
        g_countedUnder = QFile::encodeName(prefix).toStdString();
        g_counted.clear();
    }
    ~CountedCalls()
    {
        std::lock_guard<std::mutex> lock(g_callsMutex);
        g_countedUnder.clear();
        // The callback may refer to a test's local variables, so it must not outlive the count.
        g_beforeUnlink = nullptr;
    }
    QStringList calls() const
    {
        std::lock_guard<std::mutex> lock(g_callsMutex);
        return g_counted;
    }
};
} // namespace

class TestLogDB : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void entriesLandInTheirLocalDay();
    void select_data();
    void select();
    void entriesStampedBackwards();
    void tornAndUnstampedLines();
    void selectionReadsItsLinesBack();
    void selectionsShareTheirDayFiles();
    void headLine_data();
    void headLine();
    void headLineReadsOnlyTheTailOfADay();
    void truncate_data();
    void truncate();
    void deleteRemovesTodayAndTheDaysBefore();
    void busyStore_data();
    void busyStore();
    void readerGetsTheStoreWhenFreedWithinItsWait();
    void fullQueueDropsNewEntries();
    void lineBreaksStayInOneEntry_data();
    void lineBreaksStayInOneEntry();
    void disabledAppendAndCopies();
    void concurrentUseLosesNothing_data();
    void concurrentUseLosesNothing();
    void newDayFileMode_data();
    void newDayFileMode();
    void plantedDayFileIsNotUsed_data();
    void plantedDayFileIsNotUsed();
    void foreignDayFileIsMovedAside();
    void lostEntriesAreNoticedWhenTheLogIsWritableAgain();
    void writerThreadDoesTheDiskWork();
    void entriesRefusedWhileTheWriterHangsAreSaidAndNoted_data();
    void entriesRefusedWhileTheWriterHangsAreSaidAndNoted();
    void storesTakeTurnsAtTheWriter();
    void truncationCostsTheFilesThereAre_data();
    void truncationCostsTheFilesThereAre();
    void removalsOnASlowDiskLetTheOtherLogsWrite_data();
    void removalsOnASlowDiskLetTheOtherLogsWrite();
    void stopDuringRemovalsWritesTheEntriesAndLeavesTheRest();
    void spellOfFailedWritesIsToldOnce_data();
    void spellOfFailedWritesIsToldOnce();

private:
    // The prefix ends in the log's name and the date follows directly: "eventlog" and "0131" make
    // "eventlog0131.txt".
    QString dayFile(const QString &date) const { return m_prefix + date + QStringLiteral(".txt"); }
    QStringList readDay(const QString &date) const;
    // The lines of the day files of since's day and of today's (a notice is
    // stamped when it is written), in that order.
    QStringList readDaysUpToNow(qint64 since) const;
    // The notices of those days: stamped from since on, with their text.
    QStringList noticesSince(qint64 since, const QString &text) const;
    void writeDay(const QString &date, const QByteArray &content) const;

    QByteArray m_savedTz;
    // Tells a TZ that was not set from one set to an empty text; qgetenv returns an empty array
    // for both, and cleanupTestCase has to restore them differently.
    bool m_hadTz = false;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_prefix;
};

void TestLogDB::initTestCase()
{
    // A zone with summer time, so day walks meet 23- and 25-hour days.
    m_hadTz = qEnvironmentVariableIsSet("TZ");
    m_savedTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take up the new zone, so that code using its local-time functions agrees
    // with the dates the tests work out.
    tzset();
}

void TestLogDB::cleanupTestCase()
{
    if (m_hadTz)
        qputenv("TZ", m_savedTz);
    else
        qunsetenv("TZ");
    tzset();
}

void TestLogDB::init()
{
    // Assigning a new folder removes the previous one with its contents, so no day file is carried
    // from one data row to the next.
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("VYX_ROOT", m_root->path().toLocal8Bit());
    m_prefix = m_root->path() + QStringLiteral("/eventlog");
}

void TestLogDB::cleanup()
{
    m_root.reset();
    qunsetenv("VYX_ROOT");
}

QStringList TestLogDB::readDay(const QString &date) const
{
    // Reads the file directly and not through the store, so the checks see what is on the disk,
    // torn or foreign lines included. A file that cannot be opened gives an empty list, while an
    // existing empty file gives a list of one empty line.
    QFile file(dayFile(date));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // Without this the split would add an empty element after the last newline and every line
    // count would be one too high.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QStringList TestLogDB::readDaysUpToNow(qint64 since) const
{
    const QDate first = QDateTime::fromMSecsSinceEpoch(since).date();
    QStringList lines = readDay(mmdd(first));
    const QDate today = QDate::currentDate();
    // Matters when midnight passes during a test: the entries are in one file and the notice is in
    // the next. On the same day the second read is skipped, or each line would appear twice.
    if (today != first && QFile::exists(dayFile(mmdd(today))))
        lines += readDay(mmdd(today));
    return lines;
}

QStringList TestLogDB::noticesSince(qint64 since, const QString &text) const
{
    // The bare stamp, without the comma. Its fields have fixed widths and run from year to
    // millisecond, so comparing two stamps of the same offset as text compares them in time; the
    // text of the line need not be parsed.
    const QString earliest = lineOf(since, QString()).chopped(1);
    QStringList notices;
    for (const QString &line : readDaysUpToNow(since)) {
        if (line.contains(text) && line.section(',', 0, 0) >= earliest)
            notices << line;
    }
    return notices;
}

void TestLogDB::writeDay(const QString &date, const QByteArray &content) const
{
    QFile file(dayFile(date));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Local midnight decides the file, not UTC: 23:30 on 31 January and 00:30 on 1 February are both
// 31 January in UTC but belong to two files.
void TestLogDB::entriesLandInTheirLocalDay()
{
    HeldStore store(m_prefix.toStdString());
    const qint64 lateOn31 = at("2024-01-31 23:30"); // 22:30 UTC
    const qint64 early1st = at("2024-02-01 00:30"); // still 31 January in UTC
    const qint64 morning31 = at("2024-01-31 10:00");
    const qint64 yearBefore = at("2023-01-31 12:00");

    // Queue them all so that one flush has to switch between day files.
    store.hold();
    // With the store busy and no writer installed, Append returns false for an entry it has queued
    // but not written. False alone therefore does not mean that the entry is lost.
    QVERIFY(!store.Append(lateOn31, "a"));
    QVERIFY(!store.Append(early1st, "b"));
    QVERIFY(!store.Append(morning31, "c"));
    QVERIFY(!store.Append(yearBefore, "d"));
    store.release();
    // The queue is a, b, c, d, so the flush goes from 0131 to 0201 and back to 0131. Within a file
    // the order is that of the queue and not of the stamps, which is why the entry of 2023 comes
    // last.
    QVERIFY(store.FlushBuffer());

    QCOMPARE(readDay("0131"),
             QStringList({lineOf(lateOn31, "a"), lineOf(morning31, "c"), lineOf(yearBefore, "d")}));
    QCOMPARE(readDay("0201"), QStringList({lineOf(early1st, "b")}));
    QCOMPARE(QDir(m_root->path()).entryList(QDir::Files).size(), 2);
}

void TestLogDB::select_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected");

    // B is stamped exactly at the start and C exactly at the end; only B comes back.
    QTest::newRow("start included, end excluded") << "2024-01-31 08:00"
                                                  << "2024-01-31 09:00" << QStringList{"B"};
    QTest::newRow("empty range") << "2024-01-31 08:00"
                                 << "2024-01-31 08:00" << QStringList{};
    QTest::newRow("reversed range") << "2024-01-31 09:00"
                                    << "2024-01-31 08:00" << QStringList{};
    QTest::newRow("several days") << "2024-01-30 00:00"
                                  << "2024-02-02 00:00" << QStringList{"A", "B", "C", "D"};
    // Y of 2023 lies in the same 0131 file as B and C of 2024, so the file's name is not enough:
    // the year in each line's stamp has to decide.
    QTest::newRow("earlier year of a shared day file") << "2023-01-01 00:00"
                                                       << "2023-12-31 00:00" << QStringList{"Y"};
    QTest::newRow("later year of a shared day file") << "2024-01-31 00:00"
                                                     << "2024-02-01 00:00" << QStringList{"B", "C"};
    // The range starts and ends in the file 0201. D is in that file, but its stamp of 00:30 on the
    // last day is past the end at 00:00; Y is in the 0131 file that is read, but lies before the
    // start.
    QTest::newRow("a year to the same day") << "2023-02-01 00:00"
                                            << "2024-02-01 00:00" << QStringList{"A", "B", "C"};
    // A walk in steps of 24 hours would fail here: 30 March 23:30 plus 24 hours is 1 April 00:30,
    // as 31 March has only 23 hours, and S would be passed over.
    QTest::newRow("spring forward day is not skipped") << "2024-03-30 23:30"
                                                       << "2024-04-01 12:00" << QStringList{"S"};
    // The reverse case: 27 October 00:30 plus 24 hours is 23:30 on the same day, which has 25
    // hours. A walk in such steps would read that day's file twice and return F1 twice.
    QTest::newRow("fall back day is read once") << "2024-10-27 00:30"
                                                << "2024-10-28 23:00" << QStringList{"F1", "F2"};
}

void TestLogDB::select()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);

    const QList<QPair<QString, QString>> entries = {
        {"Y", "2023-01-31 12:00"},  {"A", "2024-01-30 10:00"},  {"B", "2024-01-31 08:00"},
        {"C", "2024-01-31 09:00"},  {"D", "2024-02-01 00:30"},  {"S", "2024-03-31 12:00"},
        {"F1", "2024-10-27 12:00"}, {"F2", "2024-10-28 12:00"},
    };
    LogDB store(m_prefix.toStdString());
    QMap<QString, QString> lines;
    for (const auto &entry : entries) {
        QVERIFY(store.Append(at(entry.second), entry.first.toStdString()));
        lines[entry.first] = lineOf(at(entry.second), entry.first);
    }

    // The names are turned into full lines in the order expected, so the comparison checks order
    // and stamps as well as which entries were found.
    QStringList expectedLines;
    for (const QString &name : expected)
        expectedLines << lines.value(name);
    QCOMPARE(toList(store.Select(at(from), at(to))), expectedLines);
}

// After the clock was set back a day file holds entries out of stamp order:
// a search finds every entry of its range, in the order written.
void TestLogDB::entriesStampedBackwards()
{
    LogDB store(m_prefix.toStdString());
    const qint64 ten = at("2024-01-31 10:00");
    QVERIFY(store.Append(ten, "a"));
    QVERIFY(store.Append(ten + 120000, "b"));
    QVERIFY(store.Append(ten + 60000, "c")); // 70 s back
    QVERIFY(store.Append(ten + 61000, "d"));

    // The range runs from 30 to 90 seconds after a. In the file b comes first with 120 seconds,
    // then c with 60 and d with 61, so a search that stopped at the first stamp past the end would
    // miss both.
    QCOMPARE(toList(store.Select(ten + 30000, ten + 90000)),
             QStringList({lineOf(ten + 60000, "c"), lineOf(ten + 61000, "d")}));
    QCOMPARE(toList(store.Select(ten, ten + 180000)),
             QStringList({lineOf(ten, "a"), lineOf(ten + 120000, "b"), lineOf(ten + 60000, "c"),
                          lineOf(ten + 61000, "d")}));
    LogSelection selection;
    QVERIFY(store.SelectPositions(
        ten + 30000, ten + 90000, [](const std::string &, long long) { return LogDB::Take::Keep; },
        &selection));
    QCOMPARE(selection.size(), size_t(2));
}

void TestLogDB::tornAndUnstampedLines()
{
    const qint64 stamped = at("2024-01-31 10:00");
    const QString good = lineOf(stamped, "kept");
    // Three kinds of line: one without a stamp, a whole one, and one without its newline, as a
    // write cut short leaves it. The last has a valid stamp, so only the absent newline marks it
    // as torn.
    writeDay("0131", "not a stamp\n" + good.toUtf8() + "\n2024-01-31 11:00:00.000,torn");
    LogDB store(m_prefix.toStdString());

    // Dump and GetHeadLineAday return the unstamped line too, the latter newest first, while
    // Select leaves it out because it has no time to compare with the range. The torn line is in
    // none of the three results.
    QCOMPARE(toList(store.Dump(stamped)), QStringList({"not a stamp", good}));
    QCOMPARE(toList(store.Select(at("2024-01-31 00:00"), at("2024-02-01 00:00"))),
             QStringList({good}));
    QCOMPARE(toList(store.GetHeadLineAday(10, stamped)), QStringList({good, "not a stamp"}));
}

namespace {
int openDescriptors()
{
    // Each entry in this folder is one open descriptor. System is among the filters because the
    // entries are links, and those of pipes and sockets lead to no path that exists. The
    // descriptor that the listing itself uses is counted each time, so it cancels out when two
    // counts are compared.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)
                   .size());
}
} // namespace

// Lines longer than a read block and lines that straddle blocks come back
// whole, in either order, also once the store removed their day files.
void TestLogDB::selectionReadsItsLinesBack()
{
    LogDB store(m_prefix.toStdString());
    QStringList kept;
    for (int i = 0; i < 12; ++i) {
        // Steps of five hours put entries 0 to 2 on 30 January, 3 to 7 on 31 January and 8 to 11
        // on 1 February, so the selection spans three files.
        const qint64 time = at("2024-01-30 10:00") + i * 3600000LL * 5; // 0130 to 0201
        // Every third text is 70000 characters long and the others 31 to 41. The number in front
        // tells the lines apart when one comes back in place of another.
        const QString text = QString::number(i) + QString(i % 3 == 0 ? 70000 : 30 + i, 'x');
        QVERIFY(store.Append(time, text.toStdString()));
        if (i % 2 == 0)
            kept << lineOf(time, text);
    }
    // Stamped inside the range that is searched, but without a newline: the callback must not see
    // it, so the count below stays at 12.
    QByteArray torn = "2024-02-01 23:00:00.000,torn";
    QFile day(dayFile("0201"));
    QVERIFY(day.open(QIODevice::Append));
    QCOMPARE(day.write(torn), qint64(torn.size()));
    day.close();

    LogSelection selection;
    int seen = 0;
    const auto everyOther = [&](const std::string &, long long) {
        return seen++ % 2 == 0 ? LogDB::Take::Keep : LogDB::Take::Skip;
    };
    QVERIFY(store.SelectPositions(at("2024-01-29 00:00"), at("2024-02-03 00:00"), everyOther,
                                  &selection));
    QCOMPARE(seen, 12);
    QCOMPARE(toList(selection.lines(0, selection.size())), kept);
    // Removes the five days before 2 February and so all three day files. The selection still
    // reads its lines below, since on Unix a removed file's content stays readable through a
    // descriptor that is open.
    QCOMPARE(store.Truncate(at("2024-02-02 12:00"), 5), 0);
    QVERIFY(!QFile::exists(dayFile("0130")));
    QStringList backwards;
    selection.forEachLine(1, 5, true, [&](const char *line, size_t length) {
        backwards << QString::fromUtf8(line, int(length));
    });
    QCOMPARE(backwards, (QStringList{kept[4], kept[3], kept[2], kept[1]}));
    QCOMPARE(QString::fromStdString(selection.line(5)), kept[5]);

    // A failing check ends the selection.
    LogSelection failed;
    // The day files were just removed. Without a new entry the callback would not be called, and
    // there would be no check to fail.
    QVERIFY(store.Append(at("2024-01-30 10:00"), "again"));
    QVERIFY(!store.SelectPositions(
        at("2024-01-29 00:00"), at("2024-02-03 00:00"),
        [](const std::string &, long long) { return LogDB::Take::Fail; }, &failed));
}

// Searches over the same days hold one descriptor per day file between
// them, and give it back when the last of them ends.
void TestLogDB::selectionsShareTheirDayFiles()
{
    LogDB store(m_prefix.toStdString());
    const QDate first(2024, 1, 1);
    for (int i = 0; i < 20; ++i)
        QVERIFY(store.Append(noonOf(first.addDays(i)), "entry"));
    const int before = openDescriptors();
    const auto keep = [](const std::string &, long long) { return LogDB::Take::Keep; };
    {
        // Forty selections over twenty day files would need 800 descriptors if each opened its
        // own; shared, they need 20.
        std::vector<LogSelection> selections(40);
        for (LogSelection &selection : selections) {
            QVERIFY(
                store.SelectPositions(noonOf(first), noonOf(first.addDays(20)), keep, &selection));
            QCOMPARE(selection.size(), size_t(20));
        }
        QCOMPARE(openDescriptors() - before, 20);
    }
    QCOMPARE(openDescriptors(), before);
}

void TestLogDB::headLine_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("expected");

    QStringList yesterdayNewestFirst;
    for (int i = 20; i >= 1; --i)
        yesterdayNewestFirst << QStringLiteral("y%1").arg(i);
    const QStringList today{"t3", "t2", "t1"};

    // Ten lines are the three of today and the seven newest of yesterday, y20 down to y14.
    QTest::newRow("today, then yesterday") << 10 << today + yesterdayNewestFirst.mid(0, 7);
    QTest::newRow("today alone") << 2 << QStringList{"t3", "t2"};
    // The seven days include today, so the entry six days back is the last one reached and d7 is
    // left out, although 100 lines were asked for and only 24 were found.
    QTest::newRow("seven days at most") << 100 << today + yesterdayNewestFirst + QStringList{"d6"};
    QTest::newRow("zero") << 0 << QStringList{};
    QTest::newRow("negative") << -1 << QStringList{};
}

void TestLogDB::headLine()
{
    QFETCH(int, count);
    QFETCH(QStringList, expected);

    const QDate today = QDate::currentDate();
    LogDB store(m_prefix.toStdString());
    QMap<QString, qint64> times;
    auto add = [&](const QDate &day, int second, const QString &name) {
        times[name] = noonOf(day, second);
        QVERIFY(store.Append(times[name], name.toStdString()));
    };
    add(today.addDays(-7), 0, "d7");
    add(today.addDays(-6), 0, "d6");
    for (int i = 1; i <= 20; ++i)
        add(today.addDays(-1), i, QStringLiteral("y%1").arg(i));
    for (int i = 1; i <= 3; ++i)
        add(today, i, QStringLiteral("t%1").arg(i));

    QStringList expectedLines;
    for (const QString &name : expected)
        expectedLines << lineOf(times[name], name);
    QCOMPARE(toList(store.GetHeadLine(count)), expectedLines);
}

void TestLogDB::headLineReadsOnlyTheTailOfADay()
{
    // 100 lines of exactly 64 bytes: the last 4096 bytes begin right at a
    // line, and that first line of the window is still dropped.
    const QDate today = QDate::currentDate();
    LogDB store(m_prefix.toStdString());
    QStringList todayLines;
    for (int i = 0; i < 100; ++i) {
        const qint64 time = QDateTime(today, QTime(1, 0)).toMSecsSinceEpoch() + i * 1000;
        const QString text =
            QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0')).leftJustified(39, '.');
        // The stamp takes 23 characters, the comma 1 and the text 39; with the newline a line has
        // 64 bytes.
        QVERIFY(store.Append(time, text.toStdString()));
        todayLines << lineOf(time, text);
        QCOMPARE(todayLines.last().size() + 1, 64);
    }
    const qint64 yesterday = noonOf(today.addDays(-1));
    QVERIFY(store.Append(yesterday, "y"));

    QStringList expected;
    for (int i = 99; i >= 37; --i)
        expected << todayLines[i];
    expected << lineOf(yesterday, "y");
    QCOMPARE(toList(store.GetHeadLine(1000)), expected);
}

void TestLogDB::truncate_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("removed");

    // The three days before 2 March 2025 are 1 March, 28 February and 27 February. The file 0229
    // can only stem from a leap year, and it goes as well when the walk passes from March to
    // February.
    QTest::newRow("common year passes 28 February")
        << "2025-03-02 12:00" << 3 << QStringList{"0301", "0229", "0228", "0227"};
    // The base day itself is kept, so with a base of 29 February and one day only 0228 goes.
    QTest::newRow("leap year keeps its own 29 February")
        << "2024-02-29 12:00" << 1 << QStringList{"0228"};
    QTest::newRow("leap year walks over 29 February")
        << "2024-03-02 12:00" << 3 << QStringList{"0301", "0229", "0228"};
    QTest::newRow("zero days") << "2025-03-02 12:00" << 0 << QStringList{};
    QTest::newRow("negative days") << "2025-03-02 12:00" << -2 << QStringList{};
    // 24 hours before 1 April 00:30 is 30 March 23:30, because 31 March is an hour short. The walk
    // has to go by calendar days, or 0331 would stay.
    QTest::newRow("spring forward") << "2024-04-01 00:30" << 2 << QStringList{"0331", "0330"};
    // 24 hours before 23:30 on this 25-hour day is 00:30 of the same day, so counting hours would
    // remove the file of the base day.
    QTest::newRow("fall back keeps the base day") << "2024-10-27 23:30" << 1 << QStringList{"1026"};
}

void TestLogDB::truncate()
{
    QFETCH(QString, base);
    QFETCH(int, days);
    QFETCH(QStringList, removed);

    const QStringList present{"0226", "0227", "0228", "0229", "0301", "0302", "0303", "0329",
                              "0330", "0331", "0401", "1025", "1026", "1027", "1028"};
    for (const QString &date : present)
        writeDay(date, "x\n");

    LogDB store(m_prefix.toStdString());
    QCOMPARE(store.Truncate(at(base), days), 0);
    for (const QString &date : present)
        QVERIFY2(QFile::exists(dayFile(date)) != removed.contains(date), qPrintable(date));
}

void TestLogDB::deleteRemovesTodayAndTheDaysBefore()
{
    const QDate today = QDate::currentDate();
    // The edges of what Delete removes: today and the 119 days before it, 120 files in all. The
    // file named for tomorrow must stay, and so must the one from 120 days ago.
    const QList<int> offsets{1, 0, -1, -119, -120};
    for (int offset : offsets)
        writeDay(mmdd(today.addDays(offset)), "x\n");

    LogDB store(m_prefix.toStdString());
    QCOMPARE(store.Delete(), 0);
    QVERIFY(QFile::exists(dayFile(mmdd(today.addDays(1)))));
    QVERIFY(!QFile::exists(dayFile(mmdd(today))));
    QVERIFY(!QFile::exists(dayFile(mmdd(today.addDays(-1)))));
    QVERIFY(!QFile::exists(dayFile(mmdd(today.addDays(-119)))));
    QVERIFY(QFile::exists(dayFile(mmdd(today.addDays(-120)))));
}

void TestLogDB::busyStore_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("waits");

    QTest::newRow("Append") << "Append" << false;
    QTest::newRow("FlushBuffer") << "FlushBuffer" << false;
    QTest::newRow("Truncate") << "Truncate" << false;
    QTest::newRow("Delete") << "Delete" << false;
    QTest::newRow("Select") << "Select" << true;
    QTest::newRow("Dump") << "Dump" << true;
    QTest::newRow("SelectPositions") << "SelectPositions" << true;
    QTest::newRow("GetHeadLine") << "GetHeadLine" << true;
    QTest::newRow("GetHeadLineAday") << "GetHeadLineAday" << true;
}

void TestLogDB::busyStore()
{
    QFETCH(QString, operation);
    QFETCH(bool, waits);

    const int waitMs = 300;
    const QDate today = QDate::currentDate();
    const qint64 now = noonOf(today);
    // The second argument is how long a reading call may wait for the store. The entries are
    // written before the store is held, so an empty result below comes from the busy store and not
    // from an empty log.
    HeldStore store(m_prefix.toStdString(), waitMs);
    QVERIFY(store.Append(now, "today"));
    QVERIFY(store.Append(noonOf(today.addDays(-1)), "yesterday"));
    QVERIFY(store.Append(noonOf(today.addDays(-2)), "two days ago"));

    store.hold();
    QElapsedTimer timer;
    timer.start();
    // Calls that write or remove give up at once: false from Append and FlushBuffer, -1 from
    // Truncate and Delete. Calls that read wait first and then return empty, except
    // SelectPositions, which can report the failure.
    if (operation == "Append")
        QVERIFY(!store.Append(now, "queued"));
    else if (operation == "FlushBuffer")
        QVERIFY(!store.FlushBuffer());
    else if (operation == "Truncate")
        QCOMPARE(store.Truncate(noonOf(today.addDays(1)), 5), -1);
    else if (operation == "Delete")
        QCOMPARE(store.Delete(), -1);
    else if (operation == "Select")
        QVERIFY(store.Select(now - 86400000LL * 3, now + 1).empty());
    else if (operation == "Dump")
        QVERIFY(store.Dump(now).empty());
    else if (operation == "SelectPositions") {
        // Failed, not found empty: "nothing in the range" would be untrue.
        LogSelection selection;
        QVERIFY(!store.SelectPositions(
            now - 86400000LL * 3, now + 1,
            [](const std::string &, long long) { return LogDB::Take::Keep; }, &selection));
        QCOMPARE(selection.size(), size_t(0));
    } else if (operation == "GetHeadLine")
        QVERIFY(store.GetHeadLine(10).empty());
    else if (operation == "GetHeadLineAday")
        QVERIFY(store.GetHeadLineAday(10, now).empty());
    // Taken before release(), so the time for joining the helper is not counted.
    const qint64 elapsed = timer.elapsed();
    store.release();

    if (waits) {
        // One bounded wait, not one per day file.
        QVERIFY2(elapsed >= waitMs - 20, qPrintable(QString::number(elapsed)));
        // The search range touches four days. A wait of 300 ms for each would come to 1200 ms,
        // well over the 600 allowed.
        QVERIFY2(elapsed < 2 * waitMs, qPrintable(QString::number(elapsed)));
    } else {
        QVERIFY2(elapsed < waitMs / 2, qPrintable(QString::number(elapsed)));
    }
    // Nothing was removed, and a line queued while busy is written later.
    QCOMPARE(readDay(mmdd(today)).first(), lineOf(now, "today"));
    QVERIFY(QFile::exists(dayFile(mmdd(today.addDays(-2)))));
    if (operation == "Append") {
        // The line is written here because releasing a HeldStore only unlocks the store; it does
        // not write what was queued in the meantime.
        QVERIFY(store.FlushBuffer());
        QCOMPARE(readDay(mmdd(today)).last(), lineOf(now, "queued"));
    }
}

void TestLogDB::readerGetsTheStoreWhenFreedWithinItsWait()
{
    const qint64 time = at("2024-01-31 10:00");
    HeldStore store(m_prefix.toStdString(), 10000);
    QVERIFY(store.Append(time, "entry"));

    // The helper gives the store back by itself after 100 ms, well inside the reader's 10 seconds.
    // The reader has to return with the entry soon after that, not empty and not at the end of its
    // wait.
    store.hold(100);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(toList(store.Dump(time)), QStringList({lineOf(time, "entry")}));
    QVERIFY(timer.elapsed() < 5000);
}

void TestLogDB::fullQueueDropsNewEntries()
{
    const qint64 base = at("2024-01-31 10:00");
    HeldStore store(m_prefix.toStdString());
    QStringList expected;
    store.hold();
    // The loop runs once more than the queue has room. Append returns false for the queued entries
    // and for the refused one alike, so the difference shows only in the file and in the notice.
    for (int i = 0; i <= LogDB::QUEUE_CAPACITY; ++i) {
        QVERIFY(!store.Append(base + i, std::to_string(i)));
        if (i < LogDB::QUEUE_CAPACITY)
            expected << lineOf(base + i, QString::number(i));
    }
    store.release();
    QVERIFY(!QFile::exists(dayFile("0131")));

    // The refused entry is noted after the entries queued before it, with
    // the time the note is written.
    const qint64 flushed = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(store.FlushBuffer());
    // A refused entry is the newest one, not the oldest in the queue: entries 0 up to the capacity
    // less one are written in full and in order.
    QCOMPARE(readDay("0131"), expected);
    // The notice gives the count and the stamp of the first refused entry, which is the base plus
    // the capacity in milliseconds.
    const QStringList notices =
        noticesSince(flushed, "1 entries could not be written since " +
                                  lineOf(base + LogDB::QUEUE_CAPACITY, "").chopped(1));
    QCOMPARE(notices.size(), 1);
}

void TestLogDB::lineBreaksStayInOneEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    QTest::newRow("line feed") << "first\nsecond"
                               << "first second";
    QTest::newRow("carriage return") << "first\rsecond"
                                     << "first second";
    // Each break character becomes one space, so the pair makes two. The forged stamp thereby
    // stays within the first entry's line and cannot be taken for an entry of its own.
    QTest::newRow("forged entry") << "x\r\n2024-01-31 11:00:00.000,forged"
                                  << "x  2024-01-31 11:00:00.000,forged";
}

void TestLogDB::lineBreaksStayInOneEntry()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);

    const qint64 time = at("2024-01-31 10:00");
    LogDB store(m_prefix.toStdString());
    QVERIFY(store.Append(time, text.toStdString()));

    QCOMPARE(readDay("0131"), QStringList({lineOf(time, stored)}));
    QCOMPARE(store.Select(at("2024-01-31 00:00"), at("2024-02-01 00:00")).size(), size_t(1));
}

void TestLogDB::disabledAppendAndCopies()
{
    const qint64 time = at("2024-01-31 10:00");
    LogDB store(m_prefix.toStdString());
    store.DisableAppend();
    // An append that is switched off reports success, although nothing is written; true does not
    // prove that a line is on the disk.
    QVERIFY(store.Append(time, "off"));
    QVERIFY(!QFile::exists(dayFile("0131")));

    // A copy keeps the prefix and the switch; an assigned store takes both.
    LogDB copy(store);
    QVERIFY(copy.Append(time, "copy off"));
    LogDB assigned((m_root->path() + "/other").toStdString());
    assigned = store;
    QVERIFY(assigned.Append(time, "assigned off"));
    QVERIFY(!QFile::exists(dayFile("0131")));

    // The switch is copied and not shared: turning it on in the two copies leaves the original
    // off, so its append below adds no line.
    copy.EnableAppend();
    assigned.EnableAppend();
    QVERIFY(copy.Append(time, "copy on"));
    QVERIFY(assigned.Append(time + 1, "assigned on"));
    QVERIFY(store.Append(time + 2, "still off"));
    QCOMPARE(readDay("0131"),
             QStringList({lineOf(time, "copy on"), lineOf(time + 1, "assigned on")}));
    // A single file shows that the assigned store gave up its former prefix "other" for the one it
    // took over.
    QCOMPARE(QDir(m_root->path()).entryList(QDir::Files).size(), 1);
}

void TestLogDB::concurrentUseLosesNothing_data()
{
    QTest::addColumn<bool>("withReader");
    QTest::newRow("writers") << false;
    QTest::newRow("writers and a reader") << true;
}

void TestLogDB::concurrentUseLosesNothing()
{
    QFETCH(bool, withReader);

    // Rounds of threads let loose at once. A line whose writer
    // found the store busy must be on disk as soon as the round is over,
    // written by whoever held the store, without any later call.
    const int rounds = 200;
    const int writers = 4;
    const qint64 base = at("2024-01-31 10:00");
    LogDB store(m_prefix.toStdString());
    QSet<QString> expected;
    for (int round = 0; round < rounds; ++round) {
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int w = 0; w < writers; ++w) {
            // The stamps run without gaps or repeats, from the base to 799 ms after it for 200
            // rounds of 4, so every expected line is different.
            const qint64 time = base + round * writers + w;
            const std::string text = std::to_string(round) + "-" + std::to_string(w);
            expected << lineOf(time, QString::fromStdString(text));
            threads.emplace_back([&store, &go, time, text] {
                // The threads spin on the flag so that they reach Append as nearly together as
                // possible; started one after the other, the first might be done before the last
                // exists.
                while (!go)
                    std::this_thread::yield();
                store.Append(time, text);
            });
        }
        if (withReader) {
            threads.emplace_back([&store, &go, base] {
                while (!go)
                    std::this_thread::yield();
                // The result does not matter. The search is there to hold the store while writers
                // come, so that their queued lines have to be written by a call that only reads.
                store.Select(base, base + 86400000);
            });
        }
        go = true;
        for (std::thread &t : threads)
            t.join();
        // Checked after each round, as a line left in the queue would otherwise be written by the
        // next round's appends and go unnoticed.
        QCOMPARE(readDay("0131").size(), (round + 1) * writers);
    }
    const QStringList lines = readDay("0131");
    // A set hides duplicates, but the count just checked was 800 lines, and 800 different ones are
    // expected, so no line is missing or doubled.
    QCOMPARE(QSet<QString>(lines.begin(), lines.end()), expected);
}

void TestLogDB::newDayFileMode_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("open umask") << 0;
    QTest::newRow("strict umask") << 077;
}

void TestLogDB::newDayFileMode()
{
    QFETCH(int, mask);
    // The mask belongs to the whole process, so it is restored before the first check that could
    // leave the function.
    const mode_t saved = ::umask(static_cast<mode_t>(mask));
    LogDB store(m_prefix.toStdString());
    const bool appended = store.Append(at("2024-01-31 10:00"), "entry");
    ::umask(saved);
    QVERIFY(appended);

    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(dayFile("0131")).constData(), &st), 0);
    // With a mask of 077 a file created with mode 0644 would end up as 0600, so the mode must not
    // depend on the mask. With a mask of 0 the same check shows that no wider mode is given.
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
}

void TestLogDB::plantedDayFileIsNotUsed_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("link to another file") << false;
    QTest::newRow("named pipe") << true;
}

// A file another user made ahead of the agent is moved aside, untouched, and
// the entry goes into a new file of the agent's own, after a notice saying so.
void TestLogDB::foreignDayFileIsMovedAside()
{
    const QString day = dayFile("0131");
    {
        QFile file(day);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("2024-01-31 09:00:00.000,forged\n");
    }
    // Giving a file to another user needs root rights, so this case fails here when the tests run
    // as an ordinary user.
    QCOMPARE(::chown(QFile::encodeName(day).constData(), 65534, 65534), 0);
    LogDB store(m_prefix.toStdString());
    // Not read while it is another user's.
    QVERIFY(store.Dump(at("2024-01-31 10:00")).empty());
    const qint64 appended = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(store.Append(at("2024-01-31 10:00"), "entry"));
    const std::vector<std::string> dumped = store.Dump(at("2024-01-31 10:00"));
    QCOMPARE(dumped.size(), size_t(1));
    QVERIFY(QString::fromStdString(dumped[0]).endsWith(",entry"));
    QCOMPARE(noticesSince(appended, "was not the agent's own; moved aside to " + day + ".foreign-")
                 .size(),
             1);
    QFileInfo made(day);
    // The path now belongs to a file made by this process, while the former one keeps its content
    // under a name that ends in ".foreign-" and a suffix.
    QCOMPARE(made.ownerId(), ::geteuid());
    const QStringList aside =
        QDir(m_root->path()).entryList({QFileInfo(day).fileName() + ".foreign-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile moved(m_root->path() + "/" + aside.first());
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), QByteArray("2024-01-31 09:00:00.000,forged\n"));
}

// While a day file cannot be written the entries are lost, said once on
// standard error; once a day file takes entries again a notice, stamped when
// it is written, goes ahead of them.
void TestLogDB::lostEntriesAreNoticedWhenTheLogIsWritableAgain()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString today = mmdd(QDate::currentDate());
    // A directory in the day file's place cannot be opened for writing, whoever runs the test;
    // taking away write permission would not stop root.
    QVERIFY(QDir().mkpath(dayFile(today)));
    LogDB store(m_prefix.toStdString());
    store.SetNoticeFormat([](const std::string &text) { return "3027,\"" + text + "\""; });
    store.Append(now - 2000, "lost one");
    store.Append(now - 1000, "lost two");
    // Both appends count as lost as soon as they fail. They are not kept for later, so after the
    // directory is gone the file holds only the notice and the next entry.
    QCOMPARE(store.LostCount(), 2ULL);
    QVERIFY(QDir().rmdir(dayFile(today)));
    QVERIFY(store.Append("1001,\"next\""));
    const QStringList lines = readDaysUpToNow(now);
    QCOMPARE(lines.size(), 2);
    // The notice must be stamped no earlier than the start of the test, although the loss it tells
    // of began two seconds before; that earlier time is given in its text.
    QVERIFY2(lines[0].section(',', 0, 0) >= lineOf(now, "").chopped(1) &&
                 lines[0].section(',', 1) == "3027,\"2 entries could not be written since " +
                                                 lineOf(now - 2000, "").chopped(1) + "\"",
             qPrintable(lines.join('\n')));
    QVERIFY(lines[1].endsWith("next\""));
}

void TestLogDB::plantedDayFileIsNotUsed()
{
    QFETCH(bool, fifo);

    const QString victim = m_root->path() + "/victim";
    const QByteArray dayPath = QFile::encodeName(dayFile("0131"));
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("2024-01-31 09:00:00.000,private\n");
    }
    if (fifo)
        QCOMPARE(::mkfifo(dayPath.constData(), 0600), 0);
    else
        QVERIFY(QFile::link(victim, dayFile("0131")));

    const qint64 time = at("2024-01-31 10:00");
    LogDB store(m_prefix.toStdString());
    std::atomic<bool> done{false};
    bool appended = false;
    // A value that Dump cannot return here, so that an empty list later proves that Dump ran and
    // found nothing.
    std::vector<std::string> dumped{"unset"};
    // Opening a pipe normally blocks until its other end is opened. The store therefore works on a
    // thread of its own, and the test can time out instead of hanging with it.
    std::thread worker([&] {
        appended = store.Append(time, "entry");
        dumped = store.Dump(time);
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done.load(); }, 5000)) {
        // Unblock a store stuck on the pipe so the test can end.
        const int reader = ::open(dayPath.constData(), O_RDONLY | O_NONBLOCK);
        // The order of the two opens matters: without blocking, a pipe can be opened for reading
        // at any time, but for writing only once it has a reader. The reader frees a store that
        // waits to write, the writer one that waits to read.
        const int writer = ::open(dayPath.constData(), O_WRONLY | O_NONBLOCK);
        worker.join();
        ::close(reader);
        ::close(writer);
        QFAIL("the store blocked on a named pipe");
    }
    worker.join();

    // Holds for the pipe too, where the entry is not stored in the planted file: the result tells
    // that the append was dealt with, not where it ended up.
    QVERIFY(appended);
    // A pipe (ours) is neither read nor written; a link is moved aside and a
    // file of our own takes the entry.
    if (fifo) {
        QVERIFY(dumped.empty());
    } else {
        QCOMPARE(dumped.size(), size_t(1));
        QVERIFY(QString::fromStdString(dumped[0]).endsWith(",entry"));
        QVERIFY(!QFileInfo(dayFile("0131")).isSymLink());
    }
    QFile file(victim);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The link's target is unchanged, so the entry was not written through the link.
    QCOMPARE(file.readAll(), QByteArray("2024-01-31 09:00:00.000,private\n"));
}

void TestLogDB::writerThreadDoesTheDiskWork()
{
    const qint64 day1 = at("2024-01-31 10:00");
    const qint64 day2 = at("2024-02-01 10:00");
    writeDay("0125", "old\n");
    auto writer = std::make_unique<LogDBWriter>();
    writer->install();
    HeldStore store(m_prefix.toStdString());

    // While the writer cannot have the store, appends and a truncation only
    // queue: nothing reaches the disk from the appending thread.
    store.hold();
    QElapsedTimer took;
    took.start();
    QVERIFY(store.Append(day1, "a"));
    QVERIFY(store.Append(day2, "b"));
    QVERIFY(store.Append(day1 + 1, "c"));
    QCOMPARE(store.Truncate(day1, 7), 0);
    QVERIFY2(took.elapsed() < 500, qPrintable(QString::number(took.elapsed())));
    QVERIFY(!QFile::exists(dayFile("0131")));
    QVERIFY(QFile::exists(dayFile("0125")));
    store.release();

    // The next entry wakes the writer, which writes all of them in the order
    // given, each with its own time, and then removes the old day.
    QVERIFY(store.Append(day2 + 1, "d"));
    writer->drain();
    writer.reset();
    QCOMPARE(readDay("0131"), QStringList({lineOf(day1, "a"), lineOf(day1 + 1, "c")}));
    QCOMPARE(readDay("0201"), QStringList({lineOf(day2, "b"), lineOf(day2 + 1, "d")}));
    QVERIFY(!QFile::exists(dayFile("0125")));
    QCOMPARE(store.LostCount(), 0ULL);
}

// What a program writes on standard error and into its diagnostic log
// (Qt's warnings) while it lives.
class ErrorOutput
{
public:
    // Keeps a second descriptor for the real standard error, so that restore() can put it back
    // after the descriptor itself is pointed at the file.
    ErrorOutput() : m_saved(::dup(STDERR_FILENO))
    {
        m_file.open();
        // Text still in the buffer belongs to the old target and has to leave before the switch.
        // The same goes for the flush in restore(), the other way round.
        std::fflush(stderr);
        ::dup2(m_file.handle(), STDERR_FILENO);
        s_warnings.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &text) {
                // Messages of other kinds are dropped while this object is in place, as the
                // previous handler is not called.
                if (type == QtWarningMsg)
                    s_warnings << text;
            });
    }
    ~ErrorOutput() { restore(); }
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        // Marks the work as done, so that the destructor does not restore a second time after a
        // test has called restore() itself.
        m_saved = -1;
        qInstallMessageHandler(m_previous);
    }
    QString errors()
    {
        std::fflush(stderr);
        // Opened anew by name, because standard error shares its position with the descriptor of
        // m_file; reading through that one would move the place where the next message is written.
        QFile file(m_file.fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static QStringList warnings() { return s_warnings; }

private:
    QTemporaryFile m_file;
    int m_saved;
    QtMessageHandler m_previous = nullptr;
    // Static because a Qt message handler is a plain function pointer, so the lambda cannot
    // capture the object. The constructor empties the list for each new one.
    static QStringList s_warnings;
};
QStringList ErrorOutput::s_warnings;

void TestLogDB::entriesRefusedWhileTheWriterHangsAreSaidAndNoted_data()
{
    // The event log notes a refusal in its day file as an event; the data
    // log, whose day files hold only records, hands it to a sink.
    QTest::addColumn<bool>("inDayFile");
    QTest::newRow("event log") << true;
    QTest::newRow("data log") << false;
}

// The disk hangs on the write of one entry: the queue fills behind it and
// refuses the 1001st entry after it. The refusal is said once on standard
// error and in the diagnostic log, and when writing goes on the count is
// noted after the entries queued before the refusal, stamped when it is
// written, with the stamp of the first entry refused.
void TestLogDB::entriesRefusedWhileTheWriterHangsAreSaidAndNoted()
{
    QFETCH(bool, inDayFile);
    const qint64 base = QDateTime::currentMSecsSinceEpoch();
    auto writer = std::make_unique<LogDBWriter>();
    writer->install();
    LogDB store(m_prefix.toStdString());
    QStringList sunk;
    if (inDayFile)
        store.SetNoticeFormat([](const std::string &text) { return "3027,\"" + text + "\""; });
    else
        store.SetNoticeSink([&sunk](const std::string &stamp, const std::string &text) {
            sunk << QString::fromStdString(stamp + " " + text);
        });
    ErrorOutput output;
    const int held = GatedWrite::arrivals();
    GatedWrite::close(m_prefix.toLocal8Bit());
    // A failed check must not leave the writer hanging.
    const std::unique_ptr<void, void (*)(void *)> opened(&output,
                                                         [](void *) { GatedWrite::open(); });
    QVERIFY(store.Append(base, "hung"));
    // Once the write of "hung" has arrived at the gate, that entry no longer takes up room in the
    // queue, so the full capacity is free for the entries that follow.
    QVERIFY(GatedWrite::waitForArrivals(held + 1, 10000));
    int refused = 0;
    for (int i = 1; i <= LogDB::QUEUE_CAPACITY + 1; ++i) {
        if (!store.Append(base + i, std::to_string(i)))
            ++refused;
    }
    QCOMPARE(refused, 1);
    QCOMPARE(store.LostCount(), 1ULL);
    // The entry refused is the last of the loop, number 1001, as the queue holds 1000.
    const QString refusedStamp = QString::fromStdString(LogDB::DatetimeString(base + 1001));
    // A second refusal in the same spell says nothing more.
    QVERIFY(!store.Append(base + 2000, "also refused"));
    const QString errors = output.errors();
    QCOMPARE(errors.count("entries are refused from " + refusedStamp), 1);
    QCOMPARE(errors.count("refused"), 1);
    const QStringList warnings = ErrorOutput::warnings();
    QCOMPARE(warnings.filter("entries are refused from " + refusedStamp).size(), 1);
    QCOMPARE(warnings.filter("refused").size(), 1);

    GatedWrite::open();
    writer->drain();
    // Taken after the queue was written. The notice must not be later than this, which shows that
    // it was written with the queued entries and did not wait for the next append.
    const qint64 drained = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(store.Append(base + 3000, "written again"));
    // The day files and the sink's list are looked at only after the writer has ended, so nothing
    // is still being added to them.
    writer.reset();
    output.restore();
    const QString notice = "2 entries could not be written since " + refusedStamp;
    const QStringList lines = readDaysUpToNow(base);
    // One hung entry, 1000 queued ones, the notice if it goes into the day file, and the last
    // entry: 1003 lines for the event log and 1002 for the data log.
    QCOMPARE(lines.size(), LogDB::QUEUE_CAPACITY + 1 + (inDayFile ? 1 : 0) + 1);
    QVERIFY(lines[0].endsWith(",hung"));
    for (int i = 1; i <= LogDB::QUEUE_CAPACITY; ++i)
        QCOMPARE(lines[i], lineOf(base + i, QString::number(i)));
    if (inDayFile) {
        const QString noted = lines[LogDB::QUEUE_CAPACITY + 1];
        QVERIFY2(noted.endsWith(",3027,\"" + notice + "\"") &&
                     noted.section(',', 0, 0) <= lineOf(drained, "").chopped(1),
                 qPrintable(noted));
    } else {
        QCOMPARE(sunk.filter(notice).size(), 1);
    }
    QVERIFY(lines.last().endsWith(",written again"));
}

// One store gets an entry during every pass of its slow write: the other
// store's entry is on the disk after that pass at the latest, not once the
// chatty one falls quiet.
void TestLogDB::storesTakeTurnsAtTheWriter()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString chattyPrefix = m_root->path() + QStringLiteral("/UPSController");
    auto writer = std::make_unique<LogDBWriter>();
    writer->install();
    LogDB chatty(chattyPrefix.toStdString());
    LogDB events(m_prefix.toStdString());
    const int held = GatedWrite::arrivals();
    GatedWrite::close(chattyPrefix.toLocal8Bit());
    // The pointer is needed only because a null one would not run the deleter. Being declared
    // after the writer, this guard ends before it, so after a failed check the gate is open by the
    // time the writer's destructor waits for its queue.
    const std::unique_ptr<void, void (*)(void *)> opened(&chatty,
                                                         [](void *) { GatedWrite::open(); });
    QVERIFY(chatty.Append(now, "pass 1"));
    QVERIFY(GatedWrite::waitForArrivals(held + 1, 10000));
    QVERIFY(events.Append(now, "1001,\"event\""));
    const QString eventDay = dayFile(mmdd(QDateTime::fromMSecsSinceEpoch(now).date()));
    // A file that does not exist has size 0, so this covers both "not yet made" and "made but
    // still empty".
    const auto eventWritten = [&] { return QFile(eventDay).size() > 0; };
    int passes = 1;
    // Each pass ends once the writer is held in the next one (or in none,
    // when the writer has nothing left but the other store).
    for (; passes <= 3 && !eventWritten(); ++passes) {
        // The chatty store gets its next entry before its current write is let go, so it has work
        // waiting whenever the writer chooses which store comes next.
        QVERIFY(chatty.Append(now + passes, "pass " + std::to_string(passes + 1)));
        GatedWrite::pass();
        (void)GatedWrite::waitForArrivals(held + passes + 1, 5000);
    }
    // If the stores take turns, the event is written between the first and second pass of the
    // chatty one and the loop ends with passes at 2. A value of 3 or more means that the chatty
    // store was served twice in a row.
    QVERIFY2(passes <= 2, qPrintable(QString("the other store's entry was not on the disk after "
                                             "%1 passes of the chatty one")
                                         .arg(passes - 1)));
    QCOMPARE(readDay(mmdd(QDateTime::fromMSecsSinceEpoch(now).date())),
             QStringList{lineOf(now, "1001,\"event\"")});
    GatedWrite::open();
    writer.reset();
    QCOMPARE(chatty.LostCount() + events.LostCount(), 0ULL);
}

void TestLogDB::truncationCostsTheFilesThereAre_data()
{
    QTest::addColumn<int>("stores");
    // As at the agent's start: each log trims the days past its term.
    QTest::newRow("one store") << 1;
    QTest::newRow("the agent's start: six stores") << 6;
}

// A start's truncation on a root with 3 day files per store: one listing of
// the folder and one removal for the file past the term, whatever the
// term's length; and only after the entries every store has queued when the
// truncation comes up, even those queued after it was asked for.
void TestLogDB::truncationCostsTheFilesThereAre()
{
    QFETCH(int, stores);
    const QDate today = QDate::currentDate();
    // The truncation counts from ten days ago, so of the three files only the one from 11 days ago
    // lies in the 120 days before it. Today's is newer than the base, and the one from 200 days
    // ago is beyond the end.
    const qint64 base = QDateTime(today.addDays(-10), QTime(12, 0)).toMSecsSinceEpoch();
    QStringList names;
    for (int i = 0; i < stores; ++i)
        names << QStringLiteral("/store%1log").arg(i);
    for (const QString &name : qAsConst(names)) {
        for (int offset : {0, -11, -200}) {
            QFile file(m_root->path() + name + mmdd(today.addDays(offset)) + ".txt");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x\n");
        }
    }
    auto writer = std::make_unique<LogDBWriter>();
    writer->install();
    std::vector<std::unique_ptr<LogDB>> logs;
    for (const QString &name : qAsConst(names))
        logs.push_back(std::make_unique<LogDB>((m_root->path() + name).toStdString()));
    // The writer is held in a slow write of another log while the
    // truncations are asked for and an entry comes after them.
    const QString blockerPrefix = m_root->path() + QStringLiteral("/blocker");
    LogDB blocker(blockerPrefix.toStdString());
    const int held = GatedWrite::arrivals();
    GatedWrite::close(blockerPrefix.toLocal8Bit());
    const std::unique_ptr<void, void (*)(void *)> opened(&blocker,
                                                         [](void *) { GatedWrite::open(); });
    QVERIFY(blocker.Append("held"));
    QVERIFY(GatedWrite::waitForArrivals(held + 1, 10000));
    // Counting starts after the day files were made and while the writer is held, so the list
    // covers what the truncations do and not the preparation.
    CountedCalls counted(m_root->path());
    QStringList unwrittenAtRemoval;
    const QString lastDay = m_root->path() + names.last() + mmdd(today) + ".txt";
    g_beforeUnlink = [&](const QString &) {
        // The file was made with the two bytes "x\n". If it still has that size when a file is
        // about to be removed, the entry queued after the truncations has not been written yet.
        if (QFileInfo(lastDay).size() == 2)
            unwrittenAtRemoval << lastDay;
    };
    for (auto &log : logs)
        QCOMPARE(log->Truncate(base, 120), 0);
    // Goes to the last store, so the truncations of all the stores, the first one included, must
    // wait for an entry that was queued after them.
    QVERIFY(logs.back()->Append("queued after the truncations"));
    GatedWrite::open();
    writer->drain();
    writer.reset();

    const QStringList calls = counted.calls();
    // Trying each of the 120 days by name would cost 120 calls a store, 720 for six. At most three
    // a store are allowed, which leaves room for the listing, the removal and one more.
    QVERIFY2(calls.size() <= 3 * stores,
             qPrintable(QString("%1 calls for %2 stores: ").arg(calls.size()).arg(stores) +
                        calls.mid(0, 10).join('\n')));
    QCOMPARE(calls.filter(QRegularExpression("^unlink ")).size(), stores);
    QVERIFY2(unwrittenAtRemoval.isEmpty(),
             qPrintable(QString("%1 removals came before the entry queued after the truncations "
                                "was on the disk (%2)")
                            .arg(unwrittenAtRemoval.size())
                            .arg(lastDay)));
    for (const QString &name : qAsConst(names)) {
        const QString prefix = m_root->path() + name;
        QVERIFY(QFile::exists(prefix + mmdd(today) + ".txt"));
        QVERIFY(!QFile::exists(prefix + mmdd(today.addDays(-11)) + ".txt"));
        QVERIFY(QFile::exists(prefix + mmdd(today.addDays(-200)) + ".txt"));
    }
}

namespace {
// The day files of a log's removal window: count days before base's day.
bool writeOldDays(const QString &prefix, const QDate &baseDay, int count)
{
    for (int i = 1; i <= count; ++i) {
        QFile file(prefix + mmdd(baseDay.addDays(-i)) + ".txt");
        if (!file.open(QIODevice::WriteOnly) || file.write("old\n") != 4)
            return false;
    }
    return true;
}

int dayFilesLeft(const QString &folder, const QString &name)
{
    return QDir(folder).entryList({name + "????.txt"}, QDir::Files).size();
}

// Removals slowed past a slice each: the first `slowed` unlinks under the
// counted prefix take sleepMs, then `atRemoval` runs before the one of that
// number (1 = the first).
struct SlowRemovals
{
    int slowed = 0;
    int sleepMs = 0;
    std::atomic<int> done{0};
    std::function<void(int removal)> atRemoval;

    void install()
    {
        g_beforeUnlink = [this](const QString &) {
            const int removal = ++done;
            if (atRemoval)
                atRemoval(removal);
            if (removal <= slowed)
                std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
        };
    }
};
} // namespace

void TestLogDB::removalsOnASlowDiskLetTheOtherLogsWrite_data()
{
    QTest::addColumn<int>("stores");
    QTest::newRow("one log removes") << 1;
    // As at the agent's start: the event log, the data log, the UPS
    // library's and the bus log trim at once.
    QTest::newRow("four logs remove at once") << 4;
}

// 120 day files in each removing log's window on a disk that takes longer
// than a slice for each removal: an entry of another log that comes during a
// removal is on the disk before the next removal, however many logs remove
// (not after all of their files, nor after a slice of each); every file of
// the windows goes in the end, and the day before them stays.
void TestLogDB::removalsOnASlowDiskLetTheOtherLogsWrite()
{
    QFETCH(int, stores);
    const QDate today = QDate::currentDate();
    const QDate baseDay = today.addDays(-3);
    std::vector<std::unique_ptr<LogDB>> removing;
    QStringList names;
    for (int i = 0; i < stores; ++i) {
        names << QStringLiteral("store%1log").arg(i);
        QVERIFY(writeOldDays(m_root->path() + "/" + names.last(), baseDay, 121));
    }
    auto writer = std::make_unique<LogDBWriter>();
    writer->install();
    for (const QString &name : qAsConst(names))
        removing.push_back(std::make_unique<LogDB>((m_root->path() + "/" + name).toStdString()));
    LogDB events(m_prefix.toStdString());
    const QString eventDay = dayFile(mmdd(today));

    CountedCalls counted(m_root->path());
    SlowRemovals slow;
    slow.slowed = 8;
    slow.sleepMs = 2 * LogDB::REMOVAL_SLICE_MS;
    // The first entry puts the other logs' slices behind its turn; the
    // second comes while those wait.
    std::atomic<int> writtenBefore{0};
    slow.atRemoval = [&](int removal) {
        if (removal <= 2)
            (void)events.Append(removal == 1 ? "1003,\"first\"" : "1002,\"second\"");
        if (removal > 2 && writtenBefore == 0 && readDay(mmdd(today)).size() == 2)
            writtenBefore = removal;
    };
    slow.install();
    for (auto &log : removing)
        QCOMPARE(log->Truncate(noonOf(baseDay), 120), 0);
    writer->drain();
    writer.reset();

    QVERIFY2(writtenBefore == 3,
             qPrintable(QString("the entry queued during removal 2 was on the disk before "
                                "removal %1 (0: after all %2)")
                            .arg(writtenBefore.load())
                            .arg(slow.done.load())));
    QCOMPARE(slow.done.load(), 120 * stores);
    QCOMPARE(counted.calls().filter(QRegularExpression("^opendir ")).size(), stores);
    for (const QString &name : qAsConst(names)) {
        QCOMPARE(dayFilesLeft(m_root->path(), name), 1);
        QVERIFY(QFile::exists(m_root->path() + "/" + name + mmdd(baseDay.addDays(-121)) + ".txt"));
    }
    QCOMPARE(readDay(mmdd(today)).size(), 2);
}

// The stop comes while a log removes its day files one slow removal at a
// time: the entry queued meanwhile is written, the stop does not wait for
// the removals left, and the next truncation (the next start's) does them.
void TestLogDB::stopDuringRemovalsWritesTheEntriesAndLeavesTheRest()
{
    const QDate today = QDate::currentDate();
    const QDate baseDay = today.addDays(-3);
    const QString trimmedPrefix = m_root->path() + QStringLiteral("/UPSController");
    QVERIFY(writeOldDays(trimmedPrefix, baseDay, 120));
    auto writer = std::make_unique<LogDBWriter>();
    writer->install();
    LogDB trimmed(trimmedPrefix.toStdString());
    LogDB events(m_prefix.toStdString());

    CountedCalls counted(m_root->path());
    SlowRemovals slow;
    slow.slowed = 10;
    slow.sleepMs = 2 * LogDB::REMOVAL_SLICE_MS;
    QSemaphore second;
    slow.atRemoval = [&](int removal) {
        if (removal == 2)
            second.release();
    };
    slow.install();
    QCOMPARE(trimmed.Truncate(noonOf(baseDay), 120), 0);
    QVERIFY2(second.tryAcquire(1, 10000), "the removals did not begin");
    QVERIFY(events.Append("1004,\"stop\""));
    writer.reset();
    const int removedAtStop = slow.done.load();

    QCOMPARE(readDay(mmdd(today)).size(), 1);
    QVERIFY2(removedAtStop < slow.slowed,
             qPrintable(QString("the stop waited for %1 removals").arg(removedAtStop)));
    QCOMPARE(dayFilesLeft(m_root->path(), "UPSController"), 120 - removedAtStop);

    writer = std::make_unique<LogDBWriter>();
    writer->install();
    QCOMPARE(trimmed.Truncate(noonOf(baseDay), 120), 0);
    writer->drain();
    writer.reset();
    QCOMPARE(dayFilesLeft(m_root->path(), "UPSController"), 0);
    QCOMPARE(events.LostCount() + trimmed.LostCount(), 0ULL);
}

void TestLogDB::spellOfFailedWritesIsToldOnce_data()
{
    QTest::addColumn<bool>("inDayFile");
    QTest::newRow("event log") << true;
    QTest::newRow("data log") << false;
}

// Every write of the day file fails with EIO (the file opens) for 40
// entries, then writing goes on: one spell, said once on standard error and
// once in the diagnostic log, one notice with the 40, and the end of the
// spell told once, after a write succeeded.
void TestLogDB::spellOfFailedWritesIsToldOnce()
{
    QFETCH(bool, inDayFile);
    constexpr int kLost = 40;
    const qint64 base = QDateTime::currentMSecsSinceEpoch();
    auto writer = std::make_unique<LogDBWriter>();
    writer->install();
    LogDB store(m_prefix.toStdString());
    QStringList sunk;
    if (inDayFile)
        store.SetNoticeFormat([](const std::string &text) { return "3027,\"" + text + "\""; });
    else
        store.SetNoticeSink([&sunk](const std::string &, const std::string &text) {
            sunk << QString::fromStdString(text);
        });
    QStringList told;
    store.SetSpellWatch([&told](bool failing, unsigned long long lost, const std::string &line) {
        told << (failing ? "failing " + QString::fromStdString(line)
                         : QString("written again, %1 lost").arg(lost));
    });
    ErrorOutput output;
    GatedWrite::fail(m_prefix.toLocal8Bit());
    const std::unique_ptr<void, void (*)(void *)> healed(&output,
                                                         [](void *) { GatedWrite::heal(); });
    for (int i = 0; i < kLost; ++i) {
        QVERIFY(store.Append(base + i, std::to_string(i)));
        writer->drain(); // one failed pass each, as with changes some time apart
    }
    QCOMPARE(store.LostCount(), quint64(kLost));
    QVERIFY2(told.size() == 1 && told[0].startsWith("failing ") && told[0].endsWith(",0"),
             qPrintable(told.join('\n')));
    GatedWrite::heal();
    QVERIFY(store.Append(base + kLost, "good"));
    writer->drain();
    writer.reset();
    output.restore();

    const QString errors = output.errors();
    QVERIFY2(errors.count("cannot be written (" + QString::fromLocal8Bit(std::strerror(EIO))) == 1,
             qPrintable(errors.left(2000)));
    QCOMPARE(ErrorOutput::warnings().filter("cannot be written").size(), 1);
    QCOMPARE(told, QStringList({told[0], QString("written again, %1 lost").arg(kLost)}));
    const QString notice =
        QString("%1 entries could not be written since ").arg(kLost) + lineOf(base, "").chopped(1);
    const QStringList lines = readDaysUpToNow(base);
    if (inDayFile) {
        QVERIFY2(lines.size() == 2 && lines[0].endsWith(",3027,\"" + notice + "\""),
                 qPrintable(lines.join('\n')));
    } else {
        QCOMPARE(sunk, QStringList{notice});
        QCOMPARE(lines.size(), 1);
    }
    QCOMPARE(lines.last(), lineOf(base + kLost, "good"));
}

// Runs the cases with a QCoreApplication and no GUI, so no display is needed; its event loop is
// what qWaitFor turns while it waits.
QTEST_GUILESS_MAIN(TestLogDB)
#include "tst_logdb.moc"
