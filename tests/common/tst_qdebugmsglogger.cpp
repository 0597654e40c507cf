/*
 * Drives the process-wide logger through its start and stop calls and judges it by the files it
 * leaves in a temporary directory. VYX_ROOT points the log directory there before the first start,
 * and the test functions share that directory, so the file counts they expect build on one
 * another: none, then one, then two. Between runs the logger object still gives the path of its
 * last file, which is how the tests find what to read. The fatal case needs a process that dies,
 * so main() also serves as the program of that child.
 */
#include "CommonDirUtils.h"
#include "QDebugMsgLogger.h"
#include "ScopedQDebugRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using DiagUtil::QDebugMsgLogger;

namespace {

const QString kClosing = QStringLiteral("-----------------------------------");

QStringList logFiles()
{
    QDir dir(QString::fromStdString(CommonDirUtils::instance()->getLogDir()));
    return dir.entryList({QStringLiteral("QLog_*.log")}, QDir::Files, QDir::Name);
}

// Empty parts are skipped, so the line feed that ends the last line does not count as a line. A
// file that cannot be opened gives the same empty list as an empty one.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// The logger is one per process and its handler stays installed once opened,
// so the functions run in order: the mask-0 case first.
class TestQDebugMsgLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void maskZeroCreatesNothing();
    void writesFilteredLines();
    void restartWritesNewFile();
    void fatalLineIsWrittenBeforeAbort();
    void plantedLinkIsNotFollowed();

private:
    QTemporaryDir root{QStringLiteral("/tmp/vyxlog.XXXXXX")};
};

void TestQDebugMsgLogger::initTestCase()
{
    QVERIFY(root.isValid());
    // Has to come before the first start, because the log directory is derived from this variable.
    qputenv("VYX_ROOT", root.path().toUtf8());
}

void TestQDebugMsgLogger::maskZeroCreatesNothing()
{
    QDebugMsgLogger::Start("Sentrel", 0);
    qWarning("goes to the default handler");
    QVERIFY(logFiles().isEmpty());
    QDebugMsgLogger::Stop(); // nothing was started: no effect
    QVERIFY(logFiles().isEmpty());
}

void TestQDebugMsgLogger::writesFilteredLines()
{
    {
        // 28 is 4 + 8 + 16, so the debug bit 1 is not in it. The end of this scope stops the run
        // and writes the closing line.
        DiagUtil::ScopedQDebugRecorder recorder("Sentrel", 28);
        QDebugMsgLogger::Start("Other", 31); // already open: ignored
        // Levels the mask leaves out are off where callers can ask.
        QVERIFY(!QLoggingCategory::defaultCategory()->isDebugEnabled());
        QVERIFY(!QLoggingCategory::defaultCategory()->isInfoEnabled());
        QVERIFY(QLoggingCategory::defaultCategory()->isWarningEnabled());
        qDebug("debug line");
        qInfo("info line");
        // The percent marks arrive as message text. A logger that built its line with chained
        // QString::arg() calls would replace them, so they must come out unchanged.
        qWarning("warning %s", "with %1 and %2");
        qCritical("critical line");
    }
    QDebugMsgLogger::Stop(); // second stop: no second closing line

    const QStringList files = logFiles();
    QCOMPARE(files.size(), 1);
    const QRegularExpression name(
        QStringLiteral("^QLog_Sentrel_\\d{8}_\\d{6}_%1\\.log$").arg(::getpid()));
    QVERIFY2(name.match(files.first()).hasMatch(), qPrintable(files.first()));

    const QStringList lines = readLines(QDebugMsgLogger::getLogger()->fileName());
    // Warning, critical and closing line; the debug and info lines were filtered out.
    QCOMPARE(lines.size(), 3);
    // The first group captures the level letter, the second the message after the time stamp.
    const QRegularExpression stamp(
        QStringLiteral("^([WC]):\\[\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\] (.*)$"));
    const auto warning = stamp.match(lines[0]);
    QVERIFY2(warning.hasMatch(), qPrintable(lines[0]));
    QCOMPARE(warning.captured(1), QStringLiteral("W"));
    QCOMPARE(warning.captured(2), QStringLiteral("warning with %1 and %2"));
    QVERIFY(lines[1].startsWith(QStringLiteral("C:[")));
    QVERIFY(lines[1].endsWith(QStringLiteral("] critical line")));
    QCOMPARE(lines[2], kClosing);

    // After the stop messages are dropped, not written.
    qWarning("after stop");
    QCOMPARE(readLines(QDebugMsgLogger::getLogger()->fileName()).size(), 3);
}

void TestQDebugMsgLogger::restartWritesNewFile()
{
    const QString first = QDebugMsgLogger::getLogger()->fileName();
    // The file name carries the start time to the second.
    QTest::qWait(1100);
    // A mask with the debug bit turns debug lines back on.
    QDebugMsgLogger::Start("Sentrel", 1 | 4);
    QVERIFY(QLoggingCategory::defaultCategory()->isDebugEnabled());
    qDebug("second run");
    qInfo("not in the mask");
    QDebugMsgLogger::Stop();
    const QString second = QDebugMsgLogger::getLogger()->fileName();
    QVERIFY(first != second);
    QCOMPARE(logFiles().size(), 2);
    // Comparing the file with its own first line plus the closing line fixes its length at two
    // without knowing the time stamp. An empty file fails too, since value(0) then gives an empty
    // string.
    QCOMPARE(readLines(second), QStringList({readLines(second).value(0), kClosing}));
    QVERIFY(readLines(second).value(0).startsWith(QStringLiteral("D:[")));
    QVERIFY(readLines(second).value(0).endsWith(QStringLiteral("] second run")));
    QCOMPARE(readLines(first).last(), kClosing);
}

void TestQDebugMsgLogger::fatalLineIsWrittenBeforeAbort()
{
    // The child gets a root of its own, so its file does not add to the counts taken in this
    // process.
    QTemporaryDir childRoot(QStringLiteral("/tmp/vyxlogf.XXXXXX"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VYX_ROOT"), childRoot.path());
    child.setProcessEnvironment(env);
    // Runs this same test program again; main() sees the argument and logs instead of testing.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fatal-child")});
    QVERIFY(child.waitForFinished(10000));
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    // Nothing of the filtered message reaches standard error.
    QVERIFY(!child.readAllStandardError().contains("child debug"));

    // The path is spelled out because CommonDirUtils in this process resolves to the parent's
    // root, not the child's.
    QDir logDir(childRoot.path() + "/var/lib/KAVEX/VYX/1.0/LOG");
    const QStringList files = logDir.entryList({QStringLiteral("QLog_Traylet_*.log")});
    QCOMPARE(files.size(), 1);
    const QStringList lines = readLines(logDir.filePath(files.first()));
    // The process dies inside qFatal() without a stop, so no closing line follows, and the debug
    // message is not in mask 28.
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].startsWith(QStringLiteral("F:[")));
    QVERIFY(lines[0].endsWith(QStringLiteral("] the end")));
}

void TestQDebugMsgLogger::plantedLinkIsNotFollowed()
{
    // Another user plants a link under the names the next run may take (the
    // name carries the start second): the logger must not write through it.
    QTemporaryDir elsewhere(QStringLiteral("/tmp/vyxlogt.XXXXXX"));
    const QString target = elsewhere.filePath(QStringLiteral("victim"));
    {
        QFile victim(target);
        QVERIFY(victim.open(QIODevice::WriteOnly));
    }
    QDir dir(QString::fromStdString(CommonDirUtils::instance()->getLogDir()));
    const QDateTime now = QDateTime::currentDateTime();
    QStringList planted;
    // Three names cover a clock that moves on before the start: from 10:00:59 they carry 100059,
    // 100100 and 100101.
    for (int s = 0; s < 3; ++s) {
        const QString name = QStringLiteral("QLog_Linked_%1_%2.log")
                                 .arg(now.addSecs(s).toString(QStringLiteral("yyyyMMdd_hhmmss")))
                                 .arg(::getpid());
        QVERIFY(QFile::link(target, dir.filePath(name)));
        planted << name;
    }

    QDebugMsgLogger::Start("Linked", 28);
    qWarning("not through the link");
    QDebugMsgLogger::Stop();

    // The target was created empty, so one byte written through the link would show here.
    QCOMPARE(QFileInfo(target).size(), 0);
    const QString used = QDebugMsgLogger::getLogger()->fileName();
    const QFileInfo usedInfo(used);
    QVERIFY(!usedInfo.isSymLink());
    QVERIFY(usedInfo.isFile());
    QVERIFY(readLines(used).value(0).endsWith(QStringLiteral("] not through the link")));
    // The link went aside under a name that says so.
    QCOMPARE(dir.entryList({usedInfo.fileName() + QStringLiteral(".foreign-*")},
                           QDir::System | QDir::Files)
                 .size(),
             1);
}

int main(int argc, char **argv)
{
    // Handled before any application object or test exists. qFatal() does not return, so the child
    // never goes on to run the tests.
    if (argc > 1 && qstrcmp(argv[1], "--fatal-child") == 0) {
        QDebugMsgLogger::Start("Traylet", 28);
        qDebug("child debug");
        qFatal("the end");
    }
    QCoreApplication app(argc, argv);
    TestQDebugMsgLogger test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qdebugmsglogger.moc"
