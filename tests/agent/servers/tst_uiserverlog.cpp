/*
 * Exercises a process-wide log by reading back the day files it writes into a temporary store.
 * initTestCase points VYX_ROOT there, and the tests then share one log instance and one set of
 * files. Their order therefore matters: the switch test expects no lines yet, the form test
 * expects exactly two, and the concurrency test counts from what is already there.
 */
#include "CommonDirUtils.h"
#include "UIServerLog.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {
// The lines of every day file of the store.
QStringList storeLines()
{
    QDir dir(QString::fromStdString(CommonDirUtils::instance()->getLogDir()));
    QStringList lines;
    for (const QString &name : dir.entryList({"UIServerController*"}, QDir::Files)) {
        QFile file(dir.filePath(name));
        // A file that can't be opened adds nothing and so shows up as missing lines. Empty parts
        // are skipped so that the line feed at the end of a file doesn't count as a line.
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    return lines;
}
} // namespace

class tst_UIServerLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void offUnlessExactlyOne_data();
    void offUnlessExactlyOne();
    void traceLineForm();
    void concurrentLinesStayWhole();

private:
    QTemporaryDir root;
};

void tst_UIServerLog::initTestCase()
{
    QVERIFY(root.isValid());
    // Before the first use: the store's path is fixed when it is created.
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
}

void tst_UIServerLog::offUnlessExactlyOne_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("0") << "0";
    QTest::newRow("empty") << "";
    QTest::newRow("1 with a blank") << "1 ";
    QTest::newRow("true") << "true";
    QTest::newRow("01") << "01";
}

void tst_UIServerLog::offUnlessExactlyOne()
{
    QFETCH(QString, value);
    UIServerLog *log = UIServerLog::instance();
    // Appended before the switch is touched, so a log that starts switched on fails the test too.
    log->append("before any switch");
    log->setOutputLogOnOff(value.toStdString());
    log->append("switched by " + value);
    QVERIFY(storeLines().isEmpty());
}

void tst_UIServerLog::traceLineForm()
{
    UIServerLog *log = UIServerLog::instance();
    log->setOutputLogOnOff("1");
    log->trace("void LocalServer::exit()", "0000abcd");
    log->message("bool LocalServer::start()", "[ERROR] Socket Server is already opened. ");
    // Two lines in the files then mean that trace and message wrote and the append after this did
    // not.
    log->setOutputLogOnOff("0");
    log->append("after switching off");
    const QStringList lines = storeLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).endsWith(",void LocalServer::exit():currentThreadID  0000abcd"),
             qPrintable(lines.at(0)));
    QVERIFY(lines.at(1).endsWith(
        ",bool LocalServer::start():[ERROR] Socket Server is already opened. "));
    QVERIFY(QRegularExpression("^[0-9a-f]{8,}$").match(UIServerLog::threadIdText()).hasMatch());
}

void tst_UIServerLog::concurrentLinesStayWhole()
{
    const int before = storeLines().size();
    UIServerLog *log = UIServerLog::instance();
    log->setOutputLogOnOff("1");
    const int perWriter = 300;
    const QString filler(200, QLatin1Char('x'));
    auto writer = [&](int id) {
        for (int i = 0; i < perWriter; ++i)
            log->append(QStringLiteral("writer %1 line %2 %3 end").arg(id).arg(i).arg(filler));
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int id = 1; id <= 2; ++id)
        threads.emplace_back(QThread::create(writer, id));
    for (auto &thread : threads)
        thread->start();
    // The test's own thread is writer 0 beside threads 1 and 2: three writers with 300 lines each,
    // 900 in all.
    writer(0);
    // The writers have to finish before the log is switched off, or their last lines would be
    // dropped.
    for (auto &thread : threads)
        QVERIFY(thread->wait(10000));
    log->setOutputLogOnOff("0");

    const QRegularExpression whole(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3},writer [0-2] line "
                       "\\d+ x{200} end$"));
    const QStringList lines = storeLines().mid(before);
    QCOMPARE(lines.size(), 3 * perWriter);
    for (const QString &line : lines)
        QVERIFY2(whole.match(line).hasMatch(), qPrintable(line.left(80)));
}

QTEST_GUILESS_MAIN(tst_UIServerLog)
#include "tst_uiserverlog.moc"
