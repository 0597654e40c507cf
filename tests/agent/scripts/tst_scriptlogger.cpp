// The script debug log is off unless its switch file says exactly "1", and
// the switch file is never created.

#include "CommonDirUtils.h"
#include "LogDB.h"
#include "ScriptLogger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// The switch file of the log. Tests write it themselves, since the logger must not.
QString iniFile()
{
    return QString::fromStdString(CommonDirUtils::instance()->getIniDir()) +
           QStringLiteral("/ScriptExecutionController.ini");
}

// Opens the log store anew on each call and returns the entries for the current day, so it sees
// what a logger has just written.
std::vector<std::string> todaysLines()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    LogDB store(dirs->concatPath(dirs->getLogDir(), "ScriptExecutionController"));
    return store.Dump(QDateTime::currentMSecsSinceEpoch());
}
} // namespace

class TestScriptLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void offWithoutSwitchFile();
    void switchValues_data();
    void switchValues();

private:
    std::unique_ptr<QTemporaryDir> root;
};

void TestScriptLogger::initTestCase()
{
    root.reset(new QTemporaryDir(QStringLiteral("/tmp/vyxsl-XXXXXX")));
    QVERIFY(root->isValid());
    qputenv("VYX_ROOT", root->path().toLocal8Bit());
}

void TestScriptLogger::init()
{
    QDir logs(QString::fromStdString(CommonDirUtils::instance()->getLogDir()));
    // Old entries go, because the tests count lines: one left by an earlier row would turn an
    // expected 0 into 1.
    for (const QString &name : logs.entryList(QDir::Files))
        QVERIFY(logs.remove(name));
    QFile::remove(iniFile());
}

void TestScriptLogger::offWithoutSwitchFile()
{
    // Checks both halves of the rule: nothing is logged, and asking for the log does not create
    // the switch file.
    ScriptLogger::instance()->outputLog(QStringLiteral("not written"));
    QVERIFY(todaysLines().empty());
    QVERIFY(!QFile::exists(iniFile()));
}

void TestScriptLogger::switchValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    // Equal to 1 as a number but not as text, so it must leave the log off.
    QTest::newRow("01") << QByteArray("01") << false;
    QTest::newRow("true") << QByteArray("true") << false;
}

void TestScriptLogger::switchValues()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, on);
    QFile file(iniFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[SCRIPTLOG_PARAM]\nDBGLOG=" + value + "\n");
    file.close();
    // The bytes as they are on disk before the logger runs, for the comparison at the end.
    const QByteArray before = [&] {
        QFile f(iniFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // A new object and not instance(), so that nothing kept from an earlier row can decide the
    // result.
    ScriptLogger logger;
    logger.outputLog(QStringLiteral("TerminalBot::tryReply"));
    const std::vector<std::string> lines = todaysLines();
    // Exactly one line when on, none when off; a doubled entry would fail as well.
    QCOMPARE(lines.size(), size_t(on ? 1 : 0));
    if (on)
        QVERIFY(QString::fromStdString(lines[0]).endsWith(",TerminalBot::tryReply"));

    QFile after(iniFile());
    QVERIFY(after.open(QIODevice::ReadOnly));
    // The logger may read the switch file but must leave it byte for byte the same.
    QCOMPARE(after.readAll(), before);
}

QTEST_GUILESS_MAIN(TestScriptLogger)
#include "tst_scriptlogger.moc"
