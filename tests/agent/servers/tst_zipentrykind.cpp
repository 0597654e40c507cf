// Entries of archives made on Unix and by FAT, NTFS (host 11 and 10) and VFAT tools, listed by
// the real unzip and judged by their type.

#include "ZipEntryKind.h"

#include "../logoutput/ZipBuilder.h"

#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// addColumn and QFETCH find a column's type through Qt's meta-type system, so the kind column in
// the table below needs this declaration.
Q_DECLARE_METATYPE(ZipEntryKind)

namespace {
constexpr quint8 UNIX = 3;
constexpr quint8 FAT = 0;
constexpr quint8 NTFS = 11;
// Listed as TOPS-20; Windows tools write it for NTFS.
constexpr quint8 NTFS_AS_TOPS20 = 10;
constexpr quint8 VFAT = 14;
} // namespace

// Qt Test runs each test slot once for every row of the slot with the same name plus _data, so the
// names of a pair must stay in step. A row's columns are fetched by name and type, and both must
// match the addColumn calls.
class TestZipEntryKind : public QObject
{
    Q_OBJECT

private slots:
    void listedEntries_data();
    void listedEntries();
    void linesThatAreNoEntries_data();
    void linesThatAreNoEntries();
    void encryptedEntriesTold_data();
    void encryptedEntriesTold();
};

void TestZipEntryKind::listedEntries_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("system");
    QTest::addColumn<uint>("external");
    QTest::addColumn<ZipEntryKind>("kind");
    const auto file = ZipEntryKind::RegularFile;
    // Unix hosts keep the file mode in the upper 16 bits: 0100644 is a regular file with
    // permissions 0644, which makes the attribute 0x81A40000.
    QTest::newRow("Unix file") << QByteArray("a.ini") << int(UNIX) << (0100644u << 16) << file;
    // The lower bits also carry the FAT directory bit 0x10, next to the Unix type 040000 in the
    // upper half.
    QTest::newRow("Unix directory")
        << QByteArray("d/") << int(UNIX) << (040755u << 16 | 0x10) << ZipEntryKind::Directory;
    QTest::newRow("Unix link") << QByteArray("l.ini") << int(UNIX) << (0120777u << 16)
                               << ZipEntryKind::Link;
    // This is 010644, one zero fewer than the regular file's 0100644: type 010000 is a pipe, which
    // is neither file, directory nor link.
    QTest::newRow("Unix pipe") << QByteArray("p.ini") << int(UNIX) << (010644u << 16)
                               << ZipEntryKind::Other;
    QTest::newRow("FAT, archive bit") << QByteArray("b.ini") << int(FAT) << 0x20u << file;
    QTest::newRow("FAT, read-only") << QByteArray("c.ini") << int(FAT) << 0x21u << file;
    // 0x26 is archive 0x20, system 0x04 and hidden 0x02 together; none of them changes the kind.
    QTest::newRow("FAT, hidden and system") << QByteArray("e.ini") << int(FAT) << 0x26u << file;
    QTest::newRow("FAT, no bit") << QByteArray("f.ini") << int(FAT) << 0x00u << file;
    QTest::newRow("FAT directory")
        << QByteArray("g/") << int(FAT) << 0x10u << ZipEntryKind::Directory;
    // No attribute bit is set here, just as in the "FAT, no bit" row, so the slash that ends the
    // name is all that makes this a directory.
    QTest::newRow("FAT, no bit, directory")
        << QByteArray("g2/") << int(FAT) << 0x00u << ZipEntryKind::Directory;
    // The volume label bit 0x08 must not pass for a regular file, although the name looks like
    // one.
    QTest::newRow("FAT volume label")
        << QByteArray("h.ini") << int(FAT) << 0x08u << ZipEntryKind::Other;
    QTest::newRow("NTFS file") << QByteArray("i.ini") << int(NTFS) << 0x20u << file;
    QTest::newRow("host 10, archive bit")
        << QByteArray("i2.ini") << int(NTFS_AS_TOPS20) << 0x20u << file;
    QTest::newRow("host 10, no bit")
        << QByteArray("i3.ini") << int(NTFS_AS_TOPS20) << 0x00u << file;
    QTest::newRow("host 10 directory")
        << QByteArray("i4/") << int(NTFS_AS_TOPS20) << 0x10u << ZipEntryKind::Directory;
    QTest::newRow("VFAT file") << QByteArray("j.ini") << int(VFAT) << 0x20u << file;
    // Blanks also separate the columns of the listing, so this row shows that a name is kept whole
    // past its first blank.
    QTest::newRow("name with blanks") << QByteArray("k l.ini") << int(FAT) << 0x20u << file;
}

void TestZipEntryKind::listedEntries()
{
    QFETCH(QByteArray, name);
    QFETCH(int, system);
    QFETCH(uint, external);
    QFETCH(ZipEntryKind, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ZipBuilder zip;
    // The text is 8 bytes long, the size expected below; a directory entry gets no content and so
    // lists as 0.
    zip.addMadeBy(name, name.endsWith('/') ? QByteArray() : QByteArray("[A]\nB=1\n"),
                  quint8(system), external);
    const QString path = dir.filePath("a.zip");
    QFile archive(path);
    QVERIFY(archive.open(QIODevice::WriteOnly));
    archive.write(zip.build());
    // Closing flushes the buffered bytes, so that unzip, a separate process, finds the whole
    // archive.
    archive.close();
    QProcess unzip;
    // -Z switches unzip to its archive listing and -l picks the long format, one line for each
    // entry.
    unzip.start("unzip", {"-Z", "-l", path});
    // This is false if unzip can't be started as well as when it runs for over ten seconds, so the
    // test needs the tool installed.
    QVERIFY(unzip.waitForFinished(10000));
    QCOMPARE(unzip.exitCode(), 0);
    QList<ZipListedEntry> entries;
    // The output also holds header and total lines, and splitting leaves an empty piece after the
    // last newline. The reader refuses those, so they never reach the list.
    for (const QByteArray &line : unzip.readAllStandardOutput().split('\n')) {
        ZipListedEntry entry;
        if (readZipListedEntry(QString::fromUtf8(line), &entry))
            entries << entry;
    }
    // Exactly one entry also proves that no header or total line was taken for one; first() below
    // relies on it.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().name, QString::fromUtf8(name));
    QCOMPARE(entries.first().size, name.endsWith('/') ? 0 : 8);
    QCOMPARE(entries.first().kind, kind);
}

void TestZipEntryKind::linesThatAreNoEntries_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("header") << "Archive:  a.zip";
    QTest::newRow("size line") << "Zip file size: 1322 bytes, number of entries: 13";
    QTest::newRow("total") << "13 files, 88 bytes uncompressed, 88 bytes compressed:  0.0%";
    QTest::newRow("empty") << "";
    // Apart from its five-character permission field, this line has the columns of an entry, so it
    // must be refused for that field.
    QTest::newRow("short permissions") << "-rw-a  2.0 fat  8 b-  8 stor 80-Jan-01 00:00 a.ini";
}

void TestZipEntryKind::linesThatAreNoEntries()
{
    QFETCH(QString, line);
    ZipListedEntry entry;
    // A name set beforehand shows whether a refused line leaves the caller's entry as it was.
    entry.name = "kept";
    QVERIFY(!readZipListedEntry(line, &entry));
    QCOMPARE(entry.name, QString("kept"));
}

// Archives packed by the real zip, with and without a password, of a text
// and of a binary file: only the entries that need a password are told.
void TestZipEntryKind::encryptedEntriesTold_data()
{
    QTest::addColumn<QStringList>("zipOptions");
    QTest::addColumn<bool>("encrypted");
    QTest::newRow("plain") << QStringList{} << false;
    // -P hands zip the password as an argument; otherwise it would prompt for one and the test
    // would wait in vain.
    QTest::newRow("password") << QStringList{"-P", "secret"} << true;
}

void TestZipEntryKind::encryptedEntriesTold()
{
    QFETCH(QStringList, zipOptions);
    QFETCH(bool, encrypted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile text(dir.filePath("t.ini"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("[A]\nB=1\n");
    text.close();
    QFile binary(dir.filePath("b.ini"));
    QVERIFY(binary.open(QIODevice::WriteOnly));
    // The explicit length 4 is needed because the data starts with a zero byte, where a plain C
    // string would end. Repeated 64 times it gives 256 bytes.
    binary.write(QByteArray("\0\x01\x02\xff", 4).repeated(64));
    binary.close();
    QProcess zip;
    // Running inside the directory lets the files be given by bare name, so the archive stores
    // "t.ini" and not a path.
    zip.setWorkingDirectory(dir.path());
    zip.start("zip", QStringList{"-q"} + zipOptions + QStringList{"a.zip", "t.ini", "b.ini"});
    QVERIFY(zip.waitForFinished(10000));
    QCOMPARE(zip.exitCode(), 0);
    QProcess unzip;
    unzip.start("unzip", {"-Z", "-l", dir.filePath("a.zip")});
    QVERIFY(unzip.waitForFinished(10000));
    QCOMPARE(unzip.exitCode(), 0);
    QMap<QString, bool> told;
    for (const QByteArray &line : unzip.readAllStandardOutput().split('\n')) {
        ZipListedEntry entry;
        if (readZipListedEntry(QString::fromUtf8(line), &entry))
            told.insert(entry.name, entry.encrypted);
    }
    // QMap returns its keys sorted, hence b before t although t was packed first. This check must
    // come before the next two: value() yields false for a missing key, which would let the plain
    // row pass without any entry.
    QCOMPARE(told.keys(), (QStringList{"b.ini", "t.ini"}));
    QCOMPARE(told.value("t.ini"), encrypted);
    QCOMPARE(told.value("b.ini"), encrypted);
}

QTEST_GUILESS_MAIN(TestZipEntryKind)
#include "tst_zipentrykind.moc"
