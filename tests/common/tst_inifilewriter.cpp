// Settings saves handed to the writer's thread: they reach the disk in the
// order they were made, each as the same atomic replacement with its backup,
// while the values they carry are what readers see at once; a file's saves
// still queued become its last one; the caller learns how its own ended,
// failures included, and nothing queued is lost when the writer goes.

#include "FaultyRename.h"
#include "GatedFsync.h"
#include "IniFile.h"
#include "IniFileWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>
#include <thread>

namespace {

QByteArray readRaw(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeRaw(const std::string &path, const QByteArray &content)
{
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// What a reader of the file sees through the library: the value of A/X, or
// "(missing)" / "(unreadable)".
QByteArray readValue(const std::string &path)
{
    IniFile::fileinfo fi;
    const int opened = IniFile::open(path.c_str(), &fi);
    if (opened == IniFile::RESULT_NOT_EXIST)
        return "(missing)";
    char value[64];
    int length = int(sizeof value) - 1;
    if (opened != IniFile::RESULT_OK ||
        IniFile::readData(&fi, "A", "X", value, &length) != IniFile::RESULT_OK)
        return "(unreadable)";
    IniFile::close(&fi);
    return QByteArray(value, length);
}

int setValue(const std::string &path, const char *value)
{
    IniFile::fileinfo fi;
    int result = IniFile::open(path.c_str(), &fi);
    if (result == IniFile::RESULT_NOT_EXIST)
        result = IniFile::create(path.c_str(), &fi);
    if (result != IniFile::RESULT_OK)
        return result;
    result = IniFile::writeData(&fi, "A", "X", value);
    const int closed = IniFile::close(&fi);
    return result != IniFile::RESULT_OK ? result : closed;
}

QByteArray form(const char *value)
{
    return QByteArray("[A]\nX=") + value + "\n\n";
}

} // namespace

class tst_IniFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        file = dir->filePath("A.ini").toStdString();
        writer = std::make_unique<IniFileWriter>();
        writer->install();
        GatedFsync::close();
    }
    void cleanup()
    {
        GatedFsync::open();
        FaultyRename::arm(FaultyRename::Fault::None);
        writer.reset();
        QCOMPARE(IniFileWriter::installed(), nullptr);
        dir.reset();
    }

    void savesReachTheDiskInOrderAndAreReadAtOnce();
    void reportsHowSavesEnded_data();
    void reportsHowSavesEnded();
    void removalWaitsForTheSavesBeforeIt();
    void goingAwayFinishesQueuedSaves();
    void otherThreadsWaitForTheirSaves();
    void queuedSavesOfAFileBecomeItsLast();
    void aSaveWaitsForItsOwnFileOnly();
    void unchangedContentQueuesNothing();

private:
    // Every save up to now ended; its result.
    bool waitForAll(IniFileWriter::Ticket from = 0);

    std::unique_ptr<QTemporaryDir> dir;
    std::string file;
    std::unique_ptr<IniFileWriter> writer;
};

bool tst_IniFileWriter::waitForAll(IniFileWriter::Ticket from)
{
    int result = -1;
    writer->whenDone(from, writer->lastQueued(), [&](bool ok) { result = ok ? 1 : 0; });
    if (!QTest::qWaitFor([&] { return result >= 0; }, 30000))
        qWarning("the writer never reported");
    return result == 1;
}

void tst_IniFileWriter::savesReachTheDiskInOrderAndAreReadAtOnce()
{
    writeRaw(file, form("0"));
    const int before = GatedFsync::arrivals();
    QCOMPARE(setValue(file, "1"), 0);
    // The first save waits for the disk; the rest are queued behind it.
    QVERIFY(GatedFsync::waitForArrivals(before + 1, 10000));
    QCOMPARE(setValue(file, "2"), 0);
    // A new file is there for readers before it is on the disk.
    const std::string other = dir->filePath("B.ini").toStdString();
    QCOMPARE(setValue(other, "b"), 0);
    QCOMPARE(setValue(file, "3"), 0);

    QCOMPARE(readRaw(file), form("0"));
    QCOMPARE(readValue(file), QByteArray("3"));
    QCOMPARE(IniFile::checkFile(other.c_str()), 0);
    QCOMPARE(readValue(other), QByteArray("b"));
    QCOMPARE(readRaw(other), QByteArray("(missing)"));

    GatedFsync::open();
    QVERIFY(waitForAll());
    QCOMPARE(readRaw(file), form("3"));
    // The second save, queued still when the third came, was never written:
    // the backup is the version the first wrote.
    QCOMPARE(readRaw(file + ".back"), form("1"));
    QCOMPARE(readRaw(other), form("b"));
    QCOMPARE(readValue(file), QByteArray("3"));
}

void tst_IniFileWriter::reportsHowSavesEnded_data()
{
    QTest::addColumn<bool>("renameFails");
    // How many saves of the file come before the one the caller asks about.
    QTest::addColumn<int>("earlierSaves");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QByteArray>("readBack");

    QTest::newRow("saved") << false << 0 << true << form("1") << QByteArray("1");
    // The new version never replaces the file; readers see the disk again.
    QTest::newRow("rename fails") << true << 0 << false << form("0") << QByteArray("0");
    // Only the caller's own saves count: an earlier failure is not its.
    QTest::newRow("an earlier save failed") << true << 1 << true << form("1") << QByteArray("1");
}

void tst_IniFileWriter::reportsHowSavesEnded()
{
    QFETCH(bool, renameFails);
    QFETCH(int, earlierSaves);
    QFETCH(bool, ok);
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, readBack);

    writeRaw(file, form("0"));
    if (renameFails)
        FaultyRename::arm(FaultyRename::Fault::Fail);
    const int before = GatedFsync::arrivals();
    for (int i = 0; i < earlierSaves; ++i)
        QCOMPARE(setValue(file, "earlier"), 0);
    // The earlier save is on its way, so the caller's is one of its own.
    if (earlierSaves > 0)
        QVERIFY(GatedFsync::waitForArrivals(before + 1, 10000));
    const IniFileWriter::Ticket from = writer->lastQueued();
    QCOMPARE(setValue(file, "1"), 0);
    GatedFsync::open();
    QCOMPARE(waitForAll(from), ok);
    QCOMPARE(readRaw(file), onDisk);
    QCOMPARE(readValue(file), readBack);
    // The failed save left nothing of itself beside the file.
    QCOMPARE(QDir(dir->path()).entryList({"*.tmp*"}, QDir::Files), QStringList());
}

void tst_IniFileWriter::removalWaitsForTheSavesBeforeIt()
{
    writeRaw(file, form("0"));
    const int before = GatedFsync::arrivals();
    QCOMPARE(setValue(file, "1"), 0);
    QVERIFY(GatedFsync::waitForArrivals(before + 1, 10000));
    QCOMPARE(IniFile::remove(file.c_str()), 0);
    // Gone for readers at once; on the disk once the save before it is done.
    QCOMPARE(IniFile::checkFile(file.c_str()), 1);
    QCOMPARE(readValue(file), QByteArray("(missing)"));
    QCOMPARE(IniFile::remove(file.c_str()), 1);
    QCOMPARE(readRaw(file), form("0"));

    GatedFsync::open();
    QVERIFY(waitForAll());
    QCOMPARE(readRaw(file), QByteArray("(missing)"));
    QCOMPARE(readRaw(file + ".back"), QByteArray("(missing)"));
}

void tst_IniFileWriter::goingAwayFinishesQueuedSaves()
{
    const int before = GatedFsync::arrivals();
    QStringList names{"A.ini", "B.ini", "C.ini"};
    for (const QString &name : names)
        QCOMPARE(setValue(dir->filePath(name).toStdString(), qPrintable(name)), 0);
    QVERIFY(GatedFsync::waitForArrivals(before + 1, 10000));
    // The disk is let go while the writer is being destroyed.
    std::thread release([] { GatedFsync::open(); });
    writer.reset();
    release.join();
    for (const QString &name : names)
        QCOMPARE(readRaw(dir->filePath(name).toStdString()), form(qPrintable(name)));
}

void tst_IniFileWriter::otherThreadsWaitForTheirSaves()
{
    QCOMPARE(setValue(file, "1"), 0);
    const IniFileWriter::Ticket ticket = writer->lastQueued();
    QByteArray seen;
    std::thread job([&] {
        writer->waitFor(ticket);
        seen = readRaw(file);
    });
    GatedFsync::open();
    job.join();
    QCOMPARE(seen, form("1"));
}

void tst_IniFileWriter::queuedSavesOfAFileBecomeItsLast()
{
    // The flushes of one save.
    GatedFsync::open();
    const int first = GatedFsync::arrivals();
    QCOMPARE(setValue(dir->filePath("D.ini").toStdString(), "d"), 0);
    QVERIFY(waitForAll());
    const int perSave = GatedFsync::arrivals() - first;
    GatedFsync::close();

    writeRaw(file, form("0"));
    const std::string third = dir->filePath("C.ini").toStdString();
    const int before = GatedFsync::arrivals();
    QCOMPARE(setValue(file, "1"), 0);
    QCOMPARE(setValue(third, "c"), 0);
    QVERIFY(GatedFsync::waitForArrivals(before + 2, 10000));
    // Queued behind the saves of their own files on their way: two more
    // versions of A; and a removal of C behind its save takes the place of
    // a further one.
    const IniFileWriter::Ticket from = writer->lastQueued();
    for (const char *value : {"2", "3"})
        QCOMPARE(setValue(file, value), 0);
    QCOMPARE(readValue(file), QByteArray("3"));
    QCOMPARE(setValue(third, "gone"), 0);
    QCOMPARE(IniFile::remove(third.c_str()), 0);

    GatedFsync::open();
    QVERIFY(waitForAll(from));
    QCOMPARE(readRaw(file), form("3"));
    // Written twice: its backup is what the first save wrote, not "2".
    QCOMPARE(readRaw(file + ".back"), form("1"));
    QCOMPARE(readRaw(third), QByteArray("(missing)"));
    // A's first and last saves and C's first; the removal flushes nothing.
    QCOMPARE(GatedFsync::arrivals() - before, 3 * perSave);
}

void tst_IniFileWriter::aSaveWaitsForItsOwnFileOnly()
{
    const std::string fileB = dir->filePath("B.ini").toStdString();
    const std::string fileC = dir->filePath("C.ini").toStdString();
    const int before = GatedFsync::arrivals();
    QCOMPARE(setValue(fileB, "b"), 0);
    QVERIFY(GatedFsync::waitForArrivals(before + 1, 10000));
    // A's first save and C's go to the disk while B's waits for it; A's
    // second waits for A's first alone.
    QCOMPARE(setValue(file, "1"), 0);
    const IniFileWriter::Ticket afterA = writer->lastQueued();
    QCOMPARE(setValue(fileC, "c"), 0);
    const IniFileWriter::Ticket afterC = writer->lastQueued();
    QVERIFY(GatedFsync::waitForArrivals(before + 3, 10000));
    QCOMPARE(setValue(file, "2"), 0);
    const IniFileWriter::Ticket secondA = writer->lastQueued();

    QStringList ended;
    writer->whenDone(afterA, afterC, [&](bool ok) { ended << QString("C %1").arg(ok); });
    writer->whenDone(afterC, secondA, [&](bool ok) { ended << QString("A %1").arg(ok); });
    GatedFsync::open();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 30000);
    // Each file is written side by side with the others: they end in any
    // order.
    std::sort(ended.begin(), ended.end());
    QCOMPARE(ended, (QStringList{"A 1", "C 1"}));
    QCOMPARE(readRaw(file), form("2"));
    QCOMPARE(readRaw(fileC), form("c"));
    // A thread that waits for the last ticket waits for everything before it.
    writer->waitFor(secondA);
    QCOMPARE(readRaw(fileC), form("c"));
}

void tst_IniFileWriter::unchangedContentQueuesNothing()
{
    GatedFsync::open();
    writeRaw(file, form("1"));
    const IniFileWriter::Ticket start = writer->lastQueued();
    QCOMPARE(setValue(file, "1"), 0);
    QCOMPARE(writer->lastQueued(), start);

    GatedFsync::close();
    const int before = GatedFsync::arrivals();
    QCOMPARE(setValue(file, "2"), 0);
    QVERIFY(GatedFsync::waitForArrivals(before + 1, 10000));
    // The same as the save on its way: nothing more to write.
    QCOMPARE(setValue(file, "2"), 0);
    QCOMPARE(writer->lastQueued(), start + 1);
    GatedFsync::open();
    QVERIFY(waitForAll(start));
    QCOMPARE(readRaw(file), form("2"));
}

QTEST_GUILESS_MAIN(tst_IniFileWriter)
#include "tst_inifilewriter.moc"
