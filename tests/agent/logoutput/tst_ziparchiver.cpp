/*
 * Packs folders into zip archives and unpacks them again with the real zip and unzip programs, and
 * checks what is left on disk after success and after failure. Shell stubs stand in for zip where
 * it has to fail, and hand-built archives supply entries that have to be refused. The source and
 * output folders are rebuilt before each test and each data row, while the rest of the root stays.
 * The test of failed packing therefore relies on the "old" folder written by the first test and
 * has to run after it. Tests that change the settings file write the plain settings back for those
 * that follow.
 */
#include "LogOutputFixture.h"
#include "OutputCSVUtil.h"
#include "OutputLogCommon.h"
#include "ZipArchiver.h"
#include "ZipBuilder.h"

#include <QElapsedTimer>
#include <QProcess>

#include <sys/stat.h>

using namespace LogOutputFixture;

namespace {
// These paths are also what programsComeFromSettings() expects as the defaults, so they have to
// agree with the archiver's own.
const QString kZip = QStringLiteral("/usr/bin/zip");
const QString kUnzip = QStringLiteral("/usr/bin/unzip");

// Lists the archive with unzip itself, one name per line. Sorting makes the result independent of
// the order in the archive, and a listing that fails gives an empty list.
QStringList entries(const QString &archive)
{
    QProcess list;
    list.start(kUnzip, {"-Z1", archive});
    list.waitForFinished(10000);
    QStringList names =
        QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

// Uses lstat, so a link would show its own mode and not its target's. The mask drops the file type
// bits: 0100644 becomes 0644. A missing path gives 0.
unsigned modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A Qt message handler is a plain function without a context pointer, so what it collects has to
// live outside the test class.
QStringList warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

// Writes an executable shell script that takes the place of zip and returns its full path. The
// scripts lie outside the folders init() clears, so they outlast the rows that name them.
QString stub(const QString &name, const QByteArray &body)
{
    const QString path = root() + "/bin/" + name;
    writeFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
} // namespace

class TestZipArchiver : public QObject
{
    Q_OBJECT

private:
    QString src;
    QString out;

private slots:
    void initTestCase()
    {
        useRoot();
        writeOutputLogSettings("DBGLOG=1\n");
    }

    // Runs before every data row as well, so no row sees the archives of another.
    void init()
    {
        src = root() + "/src";
        out = root() + "/out";
        QDir(src).removeRecursively();
        QDir(out).removeRecursively();
        writeFile(src + "/a.csv", "alpha");
        // A name that starts with a dash could be taken for an option, and the brackets in the
        // next one for a pattern, if they reached zip unguarded.
        writeFile(src + "/-dash.csv", "dash");
        writeFile(src + "/b[1].csv", "bracket");
        writeFile(src + "/sub/c.csv", "gamma");
        writeFile(src + "/sub/.inner", "inner");
        writeFile(src + "/.hidden", "hidden");
        QDir().mkpath(out);
    }

    void packReplacesOlderArchive()
    {
        const QString archive = out + "/Logs.zip";
        writeFile(root() + "/old/old.csv", "old");
        ZipArchiver archiver(kZip, kUnzip);
        QVERIFY(archiver.compressZipFolder(archive, root() + "/old"));
        QCOMPARE(entries(archive), QStringList{"old.csv"});

        // Left to itself, zip adds to an archive that exists; old.csv would then still be listed
        // next to the new entries.
        QVERIFY(archiver.compressZipFolder(archive, src));
        // Top-level dot files stay out; sub-folders are packed whole.
        QCOMPARE(entries(archive), (QStringList{"-dash.csv", "a.csv", "b[1].csv", "sub/",
                                                "sub/.inner", "sub/c.csv"}));
        QCOMPARE(modeOf(archive), 0644u);
        QCOMPARE(names(out), QStringList{"Logs.zip"}); // no temporary left behind
    }

    void callerGivesTheMode()
    {
        const QString archive = out + "/APP_Settings.zip";
        OutputCSVUtil util;
        // compress() takes the source first and the archive second, the reverse of
        // compressZipFolder(). The second packing goes over the same file, so 0640 has to replace
        // the 0600 already there.
        QVERIFY(util.compress(src, archive));
        QCOMPARE(modeOf(archive), 0600u);
        QVERIFY(ZipArchiver(kZip, kUnzip).compressZipFolder(archive, src, 0640));
        QCOMPARE(modeOf(archive), 0640u);
    }

    void failuresKeepTheOlderArchive_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("timeout");
        QTest::newRow("empty folder") << kZip << "empty" << 30000;
        QTest::newRow("missing folder") << kZip << "missing" << 30000;
        QTest::newRow("exits 1") << stub("zip1", "exit 1\n") << "src" << 30000;
        // The script kills its own shell, so the process ends by a signal and not with an exit
        // code.
        QTest::newRow("killed") << stub("zipkill", "kill -9 $$\n") << "src" << 30000;
        // With exec, sleep takes over the shell's process, so ending that process leaves no sleep
        // behind. The limit is 300 ms against a sleep of 30 s.
        QTest::newRow("hangs") << stub("ziphang", "exec sleep 30\n") << "src" << 300;
        QTest::newRow("cannot start") << root() + "/bin/none"
                                      << "src" << 30000;
    }
    void failuresKeepTheOlderArchive()
    {
        QFETCH(QString, zip);
        QFETCH(QString, folder);
        QFETCH(int, timeout);
        QDir().mkpath(root() + "/empty");
        const QString archive = out + "/Keep.zip";
        QVERIFY(ZipArchiver(kZip, kUnzip).compressZipFolder(archive, root() + "/old"));
        const QByteArray before = readFile(archive);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(
            !ZipArchiver(zip, kUnzip, timeout).compressZipFolder(archive, root() + "/" + folder));
        // Well below the 30 s of the hanging stub: the call has to give up by its own timeout and
        // not wait for the program to end.
        QVERIFY(clock.elapsed() < 10000);
        // Compared byte for byte, so an archive that was rewritten or cut short would show.
        QCOMPARE(readFile(archive), before);
        QCOMPARE(names(out), QStringList{"Keep.zip"});
    }

    // A zip that is not installed: the agent's log says so once, and each
    // failed save says why.
    void missingZipIsSaidOnce()
    {
        const QString missing = root() + "/bin/not-installed-zip";
        writeOutputLogSettings("DBGLOG=1\nZIP_PROGRAM=" + missing.toUtf8() + "\n");
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        const bool first =
            OutputLogCommon::instance()->createArchiveZipFolder(str(src), str(out + "/a.zip"));
        const bool second =
            OutputLogCommon::instance()->createArchiveZipFolder(str(src), str(out + "/b.zip"));
        // The handler and the settings go back before the first check, because a failing QVERIFY
        // leaves the function at once and later tests would inherit both.
        qInstallMessageHandler(previous);
        writeOutputLogSettings("DBGLOG=1\n");
        QVERIFY(!first && !second);
        // Two saves were tried, yet this warning may come only once. The package named in it is
        // the last part of the program's path.
        QCOMPARE(warnings
                     .filter(missing + " is not installed: log saves, system information "
                                       "saves and settings archives fail (package "
                                       "not-installed-zip)")
                     .size(),
                 1);
        // The end anchor keeps the longer warning above out of this count, and the path is escaped
        // because it may hold characters special to a pattern.
        QCOMPARE(
            warnings
                .filter(QRegularExpression("not written: " + QRegularExpression::escape(missing) +
                                           " is not installed$"))
                .size(),
            2);
    }

    void programsComeFromSettings()
    {
        writeOutputLogSettings("DBGLOG=1\nZIP_PROGRAM=" + stub("zipset", "exit 1\n").toUtf8() +
                               "\nUNZIP_PROGRAM=bin/unzip\n");
        // The programs are taken from the settings in force at construction, so another archiver
        // is made further down once the file has changed.
        ZipArchiver configured;
        QCOMPARE(configured.zipProgram(), root() + "/bin/zipset");
        QCOMPARE(configured.unzipProgram(), kUnzip); // not absolute: the default is kept
        QVERIFY(!configured.compressZipFolder(out + "/x.zip", src));
        QVERIFY(
            !OutputLogCommon::instance()->createArchiveZipFolder(str(src), str(out + "/y.zip")));
        // indexOf() with a pattern has to match the whole line, which is why it opens with ".*".
        QVERIFY(debugLogLines().indexOf(QRegularExpression(".*Archiv result : Failed$")) >= 0);

        writeOutputLogSettings("DBGLOG=1\n");
        ZipArchiver defaults;
        QCOMPARE(defaults.zipProgram(), kZip);
        // The shared instance failed with the stub a moment ago and now succeeds, so it follows
        // the changed settings without being made anew.
        QVERIFY(OutputLogCommon::instance()->createArchiveZipFolder(str(src), str(out + "/y.zip")));
        QVERIFY(debugLogLines().last().endsWith("[ArchiveZip] createArchiveZip : end"));
    }

    void unpackReplacesFilesAndSettlesModes()
    {
        ZipBuilder zip;
        zip.add("settings.ini", "new");
        // The modes carry the file type in their upper digits. After unpacking, 0100600 is still
        // 0600, 0100777 has become 0644 and the folder's 040700 has become 0755.
        zip.add("script0.ini", "secret", 0100600);
        zip.add("wide.ini", "wide", 0100777);
        zip.add("sub/", "", 040700);
        zip.add("sub/deep.ini", "deep");
        writeFile(out + "/in.zip", zip.build());
        const QString target = root() + "/INI_IMPORT";
        QDir(target).removeRecursively();
        writeFile(target + "/settings.ini", "old");
        // Not in the archive, so it has to survive the unpacking, while settings.ini is replaced.
        writeFile(target + "/other.ini", "other");

        OutputCSVUtil util;
        QVERIFY(util.extractFile(out + "/in.zip", target));
        QCOMPARE(readFile(target + "/settings.ini"), QByteArray("new"));
        QCOMPARE(readFile(target + "/other.ini"), QByteArray("other"));
        QCOMPARE(readFile(target + "/sub/deep.ini"), QByteArray("deep"));
        QCOMPARE(modeOf(target + "/script0.ini"), 0600u);
        QCOMPARE(modeOf(target + "/wide.ini"), 0644u);
        QCOMPARE(modeOf(target + "/sub"), 0755u);
        // The private unpacking folder is gone.
        QCOMPARE(names(root()).filter(QRegularExpression("^\\.INI_IMPORT")), QStringList{});

        // A fresh folder is created whole.
        QDir(target).removeRecursively();
        QVERIFY(util.extractFile(out + "/in.zip", target));
        QCOMPARE(names(target), (QStringList{"script0.ini", "settings.ini", "sub", "wide.ini"}));
        QCOMPARE(modeOf(target), 0755u);
    }

    void unpackRefusesBadArchives_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<uint>("mode");
        QTest::newRow("parent") << QByteArray("../escape.ini") << 0100644u;
        QTest::newRow("inner parent") << QByteArray("sub/../../escape.ini") << 0100644u;
        QTest::newRow("backslash parent") << QByteArray("..\\escape.ini") << 0100644u;
        QTest::newRow("absolute") << QByteArray("/tmp/escape.ini") << 0100644u;
        // The type digits 0120 mark a symbolic link.
        QTest::newRow("link") << QByteArray("link.ini") << 0120777u;
    }
    void unpackRefusesBadArchives()
    {
        QFETCH(QByteArray, name);
        QFETCH(uint, mode);
        ZipBuilder zip;
        zip.add("good.ini", "good");
        // A link entry holds the path it points at as its content.
        zip.add(name, mode == 0120777u ? QByteArray("/etc/passwd") : QByteArray("bad"), mode);
        writeFile(out + "/bad.zip", zip.build());
        // The target lies one level inside IMPORT2, so that "../escape.ini" and
        // "sub/../../escape.ini" would both land in IMPORT2, where the last check looks.
        const QString target = root() + "/IMPORT2/INI_IMPORT";
        QDir(root() + "/IMPORT2").removeRecursively();
        QVERIFY(!ZipArchiver(kZip, kUnzip).decompressionZipFile(out + "/bad.zip", target));
        // Refused whole: not even the good entry was unpacked.
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(root() + "/IMPORT2/escape.ini"));
    }

    void unpackFailures()
    {
        ZipArchiver archiver(kZip, kUnzip);
        QVERIFY(!archiver.decompressionZipFile(out + "/absent.zip", root() + "/none"));
        QVERIFY(!QFileInfo::exists(root() + "/none"));
        writeFile(out + "/junk.zip", "not an archive");
        QVERIFY(!archiver.decompressionZipFile(out + "/junk.zip", root() + "/none"));
        // A symbolic link packed by zip itself is refused too.
        QVERIFY(QFile::link("/etc/hostname", src + "/link"));
        QProcess zip;
        zip.setWorkingDirectory(src);
        // With -y zip stores the link itself; without it the archive would hold the target's
        // content as an ordinary file.
        zip.start(kZip, {"-q", "-y", out + "/linked.zip", "a.csv", "link"});
        QVERIFY(zip.waitForFinished(10000) && zip.exitCode() == 0);
        QVERIFY(!archiver.decompressionZipFile(out + "/linked.zip", root() + "/none"));
        QVERIFY(!QFileInfo::exists(root() + "/none"));
    }

    void entryNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << QByteArray("a.ini") << true;
        QTest::newRow("nested") << QByteArray("dir/a.ini") << true;
        // Two dots are refused only as a whole path component, as in "..", and not within a name.
        QTest::newRow("dots in name") << QByteArray("a..b.ini") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("dotdot") << QByteArray("..") << false;
        QTest::newRow("drive") << QByteArray("C:/x") << false;
        QTest::newRow("control") << QByteArray("a\tb") << false;
    }
    void entryNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, safe);
        QCOMPARE(ZipArchiver::isSafeEntryName(name), safe);
    }
};

QTEST_GUILESS_MAIN(TestZipArchiver)
#include "tst_ziparchiver.moc"
