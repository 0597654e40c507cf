// Files of the scripts directory: the listing of dialogue files and the
// checks before a dialogue file is read or a local script is run.

#include "CommonDirUtils.h"
#include "ScriptFileGuard.h"
#include "ScriptSearcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Asked anew on each call and not kept in a constant, because VYX_ROOT is set only in
// initTestCase().
QString scriptDir()
{
    return QString::fromStdString(CommonDirUtils::instance()->getScriptDir());
}

// Creates or overwrites a file in the scripts folder. The name may contain a sub-folder, which
// must exist already.
void put(const QString &name, const QByteArray &bytes, mode_t mode = 0600)
{
    const QString path = scriptDir() + QLatin1Char('/') + name;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    // The mode is set after the file is created, because chmod ignores the umask. Under a umask of
    // 022, a file created with 0620 would lose its group write bit and the test its point.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}
} // namespace

class TestScriptFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listsDialogueFiles();
    void listingFailsWithoutFolder();
    void readsDialogueFile();
    void refusesUntrustedFiles_data();
    void refusesUntrustedFiles();
    void refusesWritableFolder();

private:
    std::unique_ptr<QTemporaryDir> root;
};

void TestScriptFiles::initTestCase()
{
    root.reset(new QTemporaryDir(QStringLiteral("/tmp/vyxsf-XXXXXX")));
    QVERIFY(root->isValid());
    // Has to come before the first call of scriptDir(), which init() makes.
    qputenv("VYX_ROOT", root->path().toLocal8Bit());
}

void TestScriptFiles::init()
{
    QDir dir(scriptDir());
    // Also succeeds when the folder does not exist yet, as before the first test.
    QVERIFY(dir.removeRecursively());
    QVERIFY(QDir().mkpath(scriptDir()));
    // The guard refuses a folder that other users can write to, so the mode is fixed here and not
    // left to the umask.
    QVERIFY(::chmod(QFile::encodeName(scriptDir()).constData(), 0755) == 0);
}

void TestScriptFiles::listsDialogueFiles()
{
    // Of these entries only linux.usc and folder.usc may be listed. The suffix must be in lower
    // case, and there must be a name in front of it.
    put(QStringLiteral("linux.usc"), "rcv=\nsnd=\n");
    put(QStringLiteral("notes.txt"), "x");
    put(QStringLiteral(".usc"), "x");
    put(QStringLiteral("UPPER.USC"), "x");
    QVERIFY(QDir(scriptDir()).mkdir(QStringLiteral("folder.usc")));

    QStringList names{QStringLiteral("kept")};
    QVERIFY(ScriptSearcher().search(names));
    // The order of the listing is not part of the contract, but the comparison is exact.
    names.sort();
    // The list is extended; the type of an entry does not matter.
    QCOMPARE(names, (QStringList{"folder.usc", "kept", "linux.usc"}));
}

void TestScriptFiles::listingFailsWithoutFolder()
{
    // A file where the folder should be: the folder cannot be opened.
    const QString folder = scriptDir();
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList names{QStringLiteral("kept")};
    QVERIFY(!ScriptSearcher().search(names));
    // A failed search leaves the caller's list as it was.
    QCOMPARE(names, QStringList{QStringLiteral("kept")});
    // The file has to go, or init() could not create the folder for the next test.
    QVERIFY(QFile::remove(folder));
}

void TestScriptFiles::readsDialogueFile()
{
    // The length is given because the text holds a NUL, at which a plain conversion would stop. 14
    // bytes come before it, and only those may be returned.
    put(QStringLiteral("a.usc"), QByteArray("rcv=\xe9t\xe9\nsnd=x\n\0snd=hidden", 26));
    // The old content must be replaced, not extended.
    QString text = QStringLiteral("old");
    QVERIFY(ScriptFileGuard::readDialogueFile(ScriptFileGuard::pathInScriptDir("a.usc"), &text));
    // One byte per character, up to a NUL.
    QCOMPARE(text, QString::fromLatin1("rcv=\xe9t\xe9\nsnd=x\n"));
}

// Pairs each path with the exact reason for its refusal, so a file turned down on the wrong ground
// fails too.
void TestScriptFiles::refusesUntrustedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    // A placeholder that the test replaces with the real folder.
    const QString dir = QStringLiteral("<dir>/");
    QTest::newRow("symbolic link") << dir + "link.usc"
                                   << "a symbolic link";
    QTest::newRow("group-writable") << dir + "group.usc"
                                    << "owned or writable by another user";
    QTest::newRow("world-writable") << dir + "world.usc"
                                    << "owned or writable by another user";
    // A plain name, so it passes the name check and is refused for its type; sub/in.usc below is a
    // regular file but fails on its name.
    QTest::newRow("a folder") << dir + "sub"
                              << "not a regular file";
    QTest::newRow("a FIFO") << dir + "fifo.usc"
                            << "not a regular file";
    QTest::newRow("missing") << dir + "none.usc"
                             << "cannot be opened";
    QTest::newRow("parent reference") << dir + "../x.usc"
                                      << "not a file name inside the scripts folder";
    QTest::newRow("sub-folder file") << dir + "sub/in.usc"
                                     << "not a file name inside the scripts folder";
    QTest::newRow("the folder itself") << dir << "not a file name inside the scripts folder";
    QTest::newRow("elsewhere") << "/etc/passwd"
                               << "not a file name inside the scripts folder";
}

void TestScriptFiles::refusesUntrustedFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    // Every file is made for every row, so only the "missing" row has nothing at its path.
    put(QStringLiteral("target"), "rcv=\nsnd=\n");
    QVERIFY(QFile::link(scriptDir() + "/target", scriptDir() + "/link.usc"));
    put(QStringLiteral("group.usc"), "rcv=\nsnd=\n", 0620);
    put(QStringLiteral("world.usc"), "rcv=\nsnd=\n", 0602);
    QVERIFY(QDir(scriptDir()).mkdir(QStringLiteral("sub")));
    put(QStringLiteral("sub/in.usc"), "rcv=\nsnd=\n");
    // A plain blocking open of a FIFO for reading waits until somebody writes. The check has to
    // come back although no writer exists.
    QVERIFY(::mkfifo(QFile::encodeName(scriptDir() + "/fifo.usc").constData(), 0600) == 0);
    // This file really exists, so the "parent reference" row is refused for its path and not
    // because nothing is there.
    QFile outside(scriptDir() + QStringLiteral("/../x.usc"));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.close();

    path.replace(QStringLiteral("<dir>"), scriptDir());
    QString why;
    QCOMPARE(ScriptFileGuard::openChecked(path, &why), -1);
    QCOMPARE(why, reason);
    // On refusal the caller's text stays untouched.
    QString text = QStringLiteral("unchanged");
    QVERIFY(!ScriptFileGuard::readDialogueFile(path, &text));
    QCOMPARE(text, QStringLiteral("unchanged"));
    // Lies beside the scripts folder, where init() does not clean up.
    QFile::remove(outside.fileName());
}

void TestScriptFiles::refusesWritableFolder()
{
    put(QStringLiteral("ok.usc"), "rcv=\nsnd=\n");
    const QString path = ScriptFileGuard::pathInScriptDir(QStringLiteral("ok.usc"));
    QString why;
    const int fd = ScriptFileGuard::openChecked(path, &why);
    // The file is accepted first, so the refusal below can only come from the changed mode of the
    // folder. The caller owns the descriptor and closes it.
    QVERIFY2(fd >= 0, qPrintable(why));
    ::close(fd);

    QVERIFY(::chmod(QFile::encodeName(scriptDir()).constData(), 0777) == 0);
    QCOMPARE(ScriptFileGuard::openChecked(path, &why), -1);
    QCOMPARE(why, QStringLiteral("the scripts folder is writable by other users"));
    // A name that leaves the folder, or an empty one, gives an empty path and not one that merely
    // fails to open.
    QVERIFY(ScriptFileGuard::pathInScriptDir(QStringLiteral("../ok.usc")).isEmpty());
    QVERIFY(ScriptFileGuard::pathInScriptDir(QString()).isEmpty());
}

QTEST_GUILESS_MAIN(TestScriptFiles)
#include "tst_scriptfiles.moc"
