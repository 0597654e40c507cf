// What a killed agent left half-made goes at the next start, and nothing else
// does: only the build folders the agent names itself, only its staging
// folders, never through a link.

#include "StartupCleaner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

enum Kind
{
    Folder,
    PlainFile,
    LinkOutside
};

// Chooses the parent folder that entry() builds the path in; the same name may have to go in one
// place and stay in another.
enum Place
{
    Exchange,
    Product,
    Staging
};

// Succeeds only if the single byte was written. QFile makes no parent folders, so the caller has
// to create them first.
bool writeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class TestStartupCleaner : public QObject
{
    Q_OBJECT

private slots:
    void entry_data();
    void entry();
    void untouchedFolders();
};

void TestStartupCleaner::entry_data()
{
    // The enums travel through the table as int, so the columns need no metatype of their own for
    // them.
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("removed");

    // Six characters follow the prefix here, and the row with seven, ".zip-abcdefg", has to stay:
    // the length of the random part counts as well as the prefix.
    QTest::newRow("archive build folder") << int(Exchange) << ".zip-a1B2c3" << int(Folder) << true;
    QTest::newRow("PDF build folder") << int(Exchange) << ".pdf-Zz9yX8" << int(Folder) << true;
    QTest::newRow("settings export folder")
        << int(Exchange) << ".export-abcdef" << int(Folder) << true;
    QTest::newRow("settings import folder")
        << int(Product) << ".import-abcdef" << int(Folder) << true;
    QTest::newRow("staging folder") << int(Staging) << "ZIP_CSV" << int(Folder) << true;
    // Names the agent does not make.
    QTest::newRow("longer random part") << int(Exchange) << ".zip-abcdefg" << int(Folder) << false;
    QTest::newRow("user's folder") << int(Exchange) << "zip-abcdef" << int(Folder) << false;
    QTest::newRow("other prefix") << int(Exchange) << ".tmp-abcdef" << int(Folder) << false;
    // Each prefix counts only in its own folder: ".import-" is removed from the product folder but
    // stays here, and ".zip-" the other way round in the next row.
    QTest::newRow("import prefix in the exchange folder")
        << int(Exchange) << ".import-abcdef" << int(Folder) << false;
    QTest::newRow("archive prefix in the product folder")
        << int(Product) << ".zip-abcdef" << int(Folder) << false;
    QTest::newRow("file of a build folder's name")
        << int(Exchange) << ".zip-abcdef" << int(PlainFile) << false;
    // A link is never followed, whoever made it.
    QTest::newRow("link named as a build folder")
        << int(Exchange) << ".zip-abcdef" << int(LinkOutside) << false;
    QTest::newRow("link in place of a staging folder")
        << int(Staging) << "ZIP_CSV" << int(LinkOutside) << false;
}

// Puts one entry into an otherwise empty tree and cleans once, so the returned count can only be 1
// or 0 and speaks for that entry alone.
void TestStartupCleaner::entry()
{
    QFETCH(int, place);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, removed);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    StartupCleaner::Places places;
    places.exchangeDir = root.filePath("exchange");
    places.productDir = root.filePath("product");
    const QString stagingParent = root.filePath("product/LOG/TempEventLog");
    // The staging folder is listed by its full path, while its parent is not listed. Rows with
    // Staging use the name ZIP_CSV, so that their entry lands exactly on this path.
    places.stagingDirs << stagingParent + "/ZIP_CSV";
    QVERIFY(QDir().mkpath(places.exchangeDir));
    // This also creates the product folder, which lies above it.
    QVERIFY(QDir().mkpath(stagingParent));
    // What a link points at, with a file in it.
    const QString outside = root.filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeFile(outside + "/kept.txt"));

    const QString folder = place == Exchange  ? places.exchangeDir
                           : place == Product ? places.productDir
                                              : stagingParent;
    const QString path = folder + "/" + name;
    switch (kind) {
    case Folder:
        // A nested folder with files on both levels makes sure that removal works on a filled tree
        // and not just on an empty folder.
        QVERIFY(QDir().mkpath(path + "/inner"));
        QVERIFY(writeFile(path + "/archive.zip"));
        QVERIFY(writeFile(path + "/inner/print.html"));
        break;
    case PlainFile:
        QVERIFY(writeFile(path));
        break;
    case LinkOutside:
        QVERIFY(QFile::link(outside, path));
        break;
    }

    const int count = StartupCleaner(places).clean();
    QCOMPARE(count, removed ? 1 : 0);
    // exists() follows a link and would report one with a lost target as absent, so isSymLink() is
    // asked too: the link itself has to be still there.
    QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
    // Checked in every row; had a link been followed, this file would be gone.
    QVERIFY(QFileInfo::exists(outside + "/kept.txt"));
}

// Missing folders are no error; the folders around the work stay.
void TestStartupCleaner::untouchedFolders()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    StartupCleaner::Places places;
    places.exchangeDir = root.filePath("missing");
    places.productDir = root.filePath("product");
    // One staging folder exists and the other lacks even its parent.
    places.stagingDirs << root.filePath("product/ZIP_SYS") << root.filePath("gone/ZIP_CSV");
    // The build folder inside the staging folder goes with it and is not counted separately, hence
    // a count of 1 below.
    QVERIFY(QDir().mkpath(places.productDir + "/ZIP_SYS/.zip-abcdef"));
    QVERIFY(writeFile(places.productDir + "/ZIP_SYS/UpsInfoLog.csv"));
    QVERIFY(writeFile(places.productDir + "/settings.ini"));

    QCOMPARE(StartupCleaner(places).clean(), 1);
    QVERIFY(!QFileInfo::exists(places.productDir + "/ZIP_SYS"));
    QVERIFY(QFileInfo::exists(places.productDir + "/settings.ini"));
    // A second run finds nothing left and counts 0.
    QCOMPARE(StartupCleaner(places).clean(), 0);
}

QTEST_GUILESS_MAIN(TestStartupCleaner)
#include "tst_startupcleaner.moc"
