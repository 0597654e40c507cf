/*
 * Drives AccountsFileWatch against real files in a temporary folder. The tests change the folder,
 * ask current() whether the last read still holds, and request new reads through readThen, waiting
 * for the callback with events running. The watch calls CountingReader away from the main thread,
 * so the counters the test looks at are atomics. The hanging read uses a reader of its own,
 * blocked on a mutex.
 */
#include "AccountsFileWatch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace {
const std::string kWatched = "Accounts.ini";

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The watch's reader: what it read is the file's content, and on which
// thread it ran.
struct CountingReader
{
    QString path;
    std::atomic<int> reads{0};
    std::atomic<bool> onMainThread{false};
    // Taken where the reader is constructed, which is init() on the test's thread, and compared
    // with the thread that later runs the read.
    QThread *main = QThread::currentThread();

    UserAccessSetting::FileRead operator()()
    {
        ++reads;
        // Sticky: one read on the main thread leaves the flag set, so a single check at the end
        // covers all reads before it.
        onMainThread = onMainThread || QThread::currentThread() == main;
        UserAccessSetting::FileRead read;
        QFile file(path);
        // Despite the field's name, 0 stands for a successful open and a non-zero value for a
        // failed one.
        read.opened = file.open(QIODevice::ReadOnly) ? 0 : 2;
        // The raw content travels under a made-up group and key, which contentOf looks up again.
        // After a failed open the group is absent and contentOf returns an empty string.
        if (file.isOpen())
            read.groups["file"]["content"] = file.readAll().toStdString();
        return read;
    }
};

std::string contentOf(const AccountsFileWatch &watch)
{
    const auto group = watch.lastRead().groups.find("file");
    return group == watch.lastRead().groups.end() ? std::string() : group->second.at("content");
}

// The changes the rows make, by name.
bool makeChange(const QString &change, const QString &file, const QString &dir)
{
    static const QMap<QString, std::function<bool(const QString &, const QString &)>> changes = {
        {"written in place",
         [](const QString &f, const QString &) { return writeFile(f, "second"); }},
        {"replaced by a rename",
         [](const QString &f, const QString &d) {
             // The new text is written beside the file and renamed over it, so the name ends up on
             // another inode and the old file's content is not touched. The plain rename call is
             // needed because QFile::rename does not overwrite an existing file.
             return writeFile(d + "/edit.tmp", "second") &&
                    ::rename(QFile::encodeName(d + "/edit.tmp").constData(),
                             QFile::encodeName(f).constData()) == 0;
         }},
        {"removed", [](const QString &f, const QString &) { return QFile::remove(f); }},
        {"made unreadable",
         [](const QString &f, const QString &) {
             // The test checks that the mode change counts and that another read follows, not what
             // that read finds. The row therefore also holds for root, whom mode 0 does not keep
             // from reading.
             return ::chmod(QFile::encodeName(f).constData(), 0) == 0;
         }},
        {"its backup written",
         [](const QString &f, const QString &) { return writeFile(f + ".back", "older"); }},
        {"another file of the folder saved",
         [](const QString &, const QString &d) { return writeFile(d + "/Other.ini", "other"); }},
        {"the file read",
         [](const QString &f, const QString &) {
             QFile read(f);
             return read.open(QIODevice::ReadOnly) && !read.readAll().isEmpty();
         }},
    };
    const auto found = changes.find(change);
    // An unknown name gives false, so a mistyped row fails in the test instead of passing with no
    // change made.
    return found != changes.end() && (*found)(file, dir);
}

bool readNow(AccountsFileWatch *watch)
{
    bool done = false;
    watch->readThen([&done] { done = true; });
    // qWaitFor processes this thread's events while it polls, and returns false if the callback
    // has not come within five seconds.
    return QTest::qWaitFor([&done] { return done; }, 5000);
}
} // namespace

class TestAccountsFileWatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void changesOfTheFileCount_data();
    void changesOfTheFileCount();
    void readRunsOffTheMainThread();
    void changeDuringTheReadCountsAfterIt();
    void invalidateAsksForARead();
    void folderThatGoesIsWatchedAgain();
    void readThatHangsHoldsNoStop();

private:
    QString folder() const { return m_root->path() + "/INI"; }
    QString watched() const { return folder() + "/" + QString::fromStdString(kWatched); }
    std::unique_ptr<AccountsFileWatch> makeWatch();

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<CountingReader> m_reader;
};

// Qt Test runs this before each test function and each data row, so every row starts with the
// content "first" and a read count of zero.
void TestAccountsFileWatch::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(writeFile(watched(), "first"));
    m_reader = std::make_unique<CountingReader>();
    m_reader->path = watched();
}

void TestAccountsFileWatch::cleanup()
{
    // The watches are locals of the test functions and are gone by now, so nothing is left that
    // would call the reader through its raw pointer.
    m_reader.reset();
    m_root.reset();
}

std::unique_ptr<AccountsFileWatch> TestAccountsFileWatch::makeWatch()
{
    // The watch gets a pointer rather than a copy: the atomics make CountingReader uncopyable, and
    // the test has to see the same counters that the reads change.
    CountingReader *reader = m_reader.get();
    return std::make_unique<AccountsFileWatch>(folder().toStdString(),
                                               std::vector<std::string>{kWatched},
                                               [reader] { return (*reader)(); });
}

void TestAccountsFileWatch::changesOfTheFileCount_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("counts");
    QTest::newRow("written in place") << "written in place" << true;
    QTest::newRow("replaced by a rename") << "replaced by a rename" << true;
    QTest::newRow("removed") << "removed" << true;
    QTest::newRow("made unreadable") << "made unreadable" << true;
    QTest::newRow("its backup written") << "its backup written" << true;
    QTest::newRow("another file of the folder saved")
        << "another file of the folder saved" << false;
    QTest::newRow("the file read") << "the file read" << false;
}

// A change of the file is told of before the call that made it returns:
// the next look knows, without a look at the disk.
void TestAccountsFileWatch::changesOfTheFileCount()
{
    QFETCH(QString, change);
    QFETCH(bool, counts);
    std::unique_ptr<AccountsFileWatch> watch = makeWatch();
    // A new watch has read nothing yet, so it cannot be current before its first read.
    QVERIFY(!watch->current());
    QVERIFY(readNow(watch.get()));
    QVERIFY(watch->current());
    QCOMPARE(contentOf(*watch), std::string("first"));

    QVERIFY(makeChange(change, watched(), folder()));
    QCOMPARE(watch->current(), !counts);
    if (counts) {
        QVERIFY(readNow(watch.get()));
        QVERIFY(watch->current());
    }
    // One read came from the start and a second only where the change counted, so neither the
    // change nor the calls to current() read the file by themselves.
    QCOMPARE(m_reader->reads.load(), counts ? 2 : 1);
}

void TestAccountsFileWatch::readRunsOffTheMainThread()
{
    std::unique_ptr<AccountsFileWatch> watch = makeWatch();
    QVERIFY(readNow(watch.get()));
    QVERIFY(writeFile(watched(), "second"));
    QVERIFY(readNow(watch.get()));
    QCOMPARE(watch->readCount(), std::uint64_t(2));
    QCOMPARE(contentOf(*watch), std::string("second"));
    QVERIFY(!m_reader->onMainThread.load());
}

// A read begun before a change does not cover it.
void TestAccountsFileWatch::changeDuringTheReadCountsAfterIt()
{
    std::unique_ptr<AccountsFileWatch> watch = makeWatch();
    QVERIFY(readNow(watch.get()));
    QVERIFY(writeFile(watched(), "second"));
    bool done = false;
    watch->readThen([&done] { done = true; });
    // No events run between readThen and this check, so the read must still count as under way
    // even if the reader itself has already finished.
    QVERIFY(watch->reading());
    QVERIFY(writeFile(watched(), "third"));
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    QVERIFY(!watch->reading());
    // Depending on timing the reader saw "second" or "third". Either way the last write came after
    // the read was requested, so the result may not pass as current.
    QVERIFY(!watch->current());
    QVERIFY(readNow(watch.get()));
    QVERIFY(watch->current());
    QCOMPARE(contentOf(*watch), std::string("third"));
}

void TestAccountsFileWatch::invalidateAsksForARead()
{
    std::unique_ptr<AccountsFileWatch> watch = makeWatch();
    QVERIFY(readNow(watch.get()));
    watch->invalidate();
    // Nothing on the disk has changed here; the call alone must make the last read stale.
    QVERIFY(!watch->current());
    QVERIFY(readNow(watch.get()));
    QVERIFY(watch->current());
}

// The folder removed and made again (a restore, say): no read covers the
// new one until it is watched again, which the next read does.
void TestAccountsFileWatch::folderThatGoesIsWatchedAgain()
{
    std::unique_ptr<AccountsFileWatch> watch = makeWatch();
    QVERIFY(readNow(watch.get()));
    QVERIFY(QDir(folder()).removeRecursively());
    QVERIFY(!watch->current());
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(writeFile(watched(), "restored"));
    // A file of the same name in a new folder does not revive the old read; only the read below
    // does.
    QVERIFY(!watch->current());
    QVERIFY(readNow(watch.get()));
    QVERIFY(watch->current());
    QCOMPARE(contentOf(*watch), std::string("restored"));
    // This edit shows that the new folder is really being watched and was not merely read once: a
    // watch left on the deleted folder would miss it.
    QVERIFY(writeFile(watched(), "edited"));
    QVERIFY(!watch->current());
}

// A read that hangs (a disk that stopped answering) does not hold the
// watch's end, and reports to nobody once it ends.
void TestAccountsFileWatch::readThatHangsHoldsNoStop()
{
    // The reader lambda refers to these locals and keeps running after the watch is destroyed, so
    // the test has to wait for ended before it returns.
    std::mutex gate;
    std::unique_lock<std::mutex> held(gate);
    std::atomic<bool> began{false};
    std::atomic<bool> ended{false};
    auto watch = std::make_unique<AccountsFileWatch>(folder().toStdString(),
                                                     std::vector<std::string>{kWatched}, [&] {
                                                         began = true;
                                                         std::lock_guard<std::mutex> wait(gate);
                                                         ended = true;
                                                         return UserAccessSetting::FileRead();
                                                     });
    bool reported = false;
    watch->readThen([&reported] { reported = true; });
    // Makes sure the read has started before the watch is destroyed; otherwise the test could end
    // a watch whose reader never ran.
    QTRY_VERIFY_WITH_TIMEOUT(began.load(), 5000);
    QElapsedTimer stopping;
    stopping.start();
    watch.reset();
    // The destructor may wait up to STOP_WAIT_MS for the reader; the 2000 ms on top leave room for
    // a slow machine.
    QVERIFY2(stopping.elapsed() < qint64(AccountsFileWatch::STOP_WAIT_MS) + 2000,
             qPrintable(QString::number(stopping.elapsed())));
    held.unlock();
    QTRY_VERIFY_WITH_TIMEOUT(ended.load(), 5000);
    // Keeps events running a little longer, so that a late report would be delivered before the
    // check that there was none.
    QTest::qWait(100);
    QVERIFY(!reported);
}

QTEST_GUILESS_MAIN(TestAccountsFileWatch)
#include "tst_accountsfilewatch.moc"
