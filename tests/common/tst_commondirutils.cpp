/*
 * Checks the directory getters against a throwaway tree: init() points the VYX_ROOT environment
 * variable at a new temporary directory, and cleanup() clears it and deletes the tree. The getters
 * come from one shared CommonDirUtils instance, yet the expected paths follow the variable as it
 * changes between and within tests, so a root remembered from an earlier call would fail them. Two
 * stat() helpers look at what is really on disk, because a returned path alone does not prove that
 * a directory was created.
 */
#include "CommonDirUtils.h"
#include "LocalIpcNames.h"
#include "RootedPath.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Masks off the file type and keeps the permission bits with setuid, setgid and sticky, so a
// sticky directory reads as 01777. A failed stat() gives 0, which matches none of the modes
// expected below.
mode_t modeOf(const std::string &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

bool isDir(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

class TestCommonDirUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void concatPath_data();
    void concatPath();
    void pathsWithoutDataRoot();
    void gettersCreateDirectoriesWithModes();
    void customDirectory();
    void failedCreationStillReturnsPath();

private:
    std::unique_ptr<QTemporaryDir> root;
};

void TestCommonDirUtils::init()
{
    root = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/vyxdir.XXXXXX"));
    QVERIFY(root->isValid());
    qputenv("VYX_ROOT", root->path().toUtf8());
}

void TestCommonDirUtils::cleanup()
{
    qunsetenv("VYX_ROOT");
    // Deleting the QTemporaryDir object also removes the directory and what the test created in
    // it.
    root.reset();
}

void TestCommonDirUtils::concatPath_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("joined");
    QTest::newRow("empty head") << ""
                                << "KAVEX"
                                << "KAVEX";
    QTest::newRow("head with slash") << "/var/lib/"
                                     << "KAVEX"
                                     << "/var/lib/KAVEX";
    QTest::newRow("head without slash") << "/var/lib/KAVEX"
                                        << "VYX"
                                        << "/var/lib/KAVEX/VYX";
    // The separator depends on the end of the head alone; a leading slash in the tail is not
    // merged.
    QTest::newRow("tail slash kept") << "/a"
                                     << "/b"
                                     << "/a//b";
}

void TestCommonDirUtils::concatPath()
{
    QFETCH(QString, head);
    QFETCH(QString, tail);
    QFETCH(QString, joined);
    QCOMPARE(QString::fromStdString(
                 CommonDirUtils::instance()->concatPath(head.toStdString(), tail.toStdString())),
             joined);
}

void TestCommonDirUtils::pathsWithoutDataRoot()
{
    // Undoes what init() set, so the plain system paths come back without a prefix.
    qunsetenv("VYX_ROOT");
    CommonDirUtils *dirs = CommonDirUtils::instance();
    QCOMPARE(dirs->getCustomIniDirPath("INI"), std::string("/var/lib/KAVEX/VYX/1.0/INI"));
    QCOMPARE(dirs->getAppDataDir(), std::string("/var/lib/"));
    QCOMPARE(dirs->getPublicDocumentDir(), std::string("/Users/Shared/"));
    QCOMPARE(MAC_TEMPORARY(), QStringLiteral("/var/lib/KAVEX/VYX/1.0/tmp/"));
    QCOMPARE(MAC_TEMPORARY() + LOCAL_SOCK_SVR_NAME,
             QStringLiteral("/var/lib/KAVEX/VYX/1.0/tmp/UISERVER_SOCKETSERVER"));
    QCOMPARE(MAC_SYSTEM(), QStringLiteral("/var/lib/KAVEX/VYX/1.0/sys/"));
    QCOMPARE(MAC_INST_DIR(), QStringLiteral("/usr/local/bin/KAVEX/VYX/1.0/"));
    QVERIFY(!MAC_VERSION.contains('/'));
    QCOMPARE(rootedPath(std::string("/sbin/shutdown")), std::string("/sbin/shutdown"));
    QCOMPARE(dirs->getWinPath(3), std::string());

    // A variable that is set but empty must count as no root, just like an unset one.
    qputenv("VYX_ROOT", "");
    QCOMPARE(rootedPath(QStringLiteral("/sbin/shutdown")), QStringLiteral("/sbin/shutdown"));
}

void TestCommonDirUtils::gettersCreateDirectoriesWithModes()
{
    const std::string base = root->path().toStdString();
    // With this mask a plain mkdir() of 0755 would end as 0700 and 01777 as 01700, so the mode
    // checks below pass only if the getters get round the mask.
    const mode_t previousMask = ::umask(077);
    CommonDirUtils *dirs = CommonDirUtils::instance();

    QCOMPARE(dirs->getIniDir(), base + "/var/lib/KAVEX/VYX/1.0/INI");
    QCOMPARE(dirs->getLogDir(), base + "/var/lib/KAVEX/VYX/1.0/LOG");
    QCOMPARE(dirs->getDataDir(), base + "/var/lib/KAVEX/VYX/1.0/DATA");
    QCOMPARE(dirs->getDataProductDir(), base + "/var/lib/KAVEX/VYX/1.0");
    QCOMPARE(dirs->getScriptDir(), base + "/Users/Shared/KAVEX/VYX/1.0");
    QCOMPARE(dirs->getPDFCSVDir(), dirs->getScriptDir());
    QCOMPARE(dirs->getImportExportDir(), dirs->getScriptDir());
    QCOMPARE(MAC_TEMPORARY(), root->path() + "/var/lib/KAVEX/VYX/1.0/tmp/");

    // umask() can be read only by setting it: this call restores the old mask and returns the
    // current one, which shows whether the getters left 077 in place.
    const mode_t maskAfter = ::umask(previousMask);
    QCOMPARE(maskAfter, mode_t(077));

    for (const char *dir : {"/var/lib", "/var/lib/KAVEX", "/var/lib/KAVEX/VYX",
                            "/var/lib/KAVEX/VYX/1.0", "/var/lib/KAVEX/VYX/1.0/INI",
                            "/var/lib/KAVEX/VYX/1.0/DATA", "/Users/Shared/KAVEX/VYX/1.0"})
        QCOMPARE(modeOf(base + dir), mode_t(0755));
    QCOMPARE(modeOf(base + "/var/lib/KAVEX/VYX/1.0/LOG"), mode_t(01777));
}

void TestCommonDirUtils::customDirectory()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const std::string path = dirs->getCustomIniDirPath("INI_IMPORT");
    QCOMPARE(path, root->path().toStdString() + "/var/lib/KAVEX/VYX/1.0/INI_IMPORT");
    // getCustomIniDirPath() just builds the string; getCustomIniDir() returns the same string and
    // creates the directory.
    QVERIFY(!isDir(path));
    QCOMPARE(dirs->getCustomIniDir("INI_IMPORT"), path);
    QVERIFY(isDir(path));
}

void TestCommonDirUtils::failedCreationStillReturnsPath()
{
    // A regular file where a directory belongs makes creation fail.
    QFile blocker(root->path() + "/var");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The getter does not report the failure through its result, so a caller who needs the
    // directory has to check for it.
    const std::string path = CommonDirUtils::instance()->getIniDir();
    QCOMPARE(path, root->path().toStdString() + "/var/lib/KAVEX/VYX/1.0/INI");
    QVERIFY(!isDir(path));
}

QTEST_APPLESS_MAIN(TestCommonDirUtils)
#include "tst_commondirutils.moc"
