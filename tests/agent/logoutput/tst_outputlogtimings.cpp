// The log output's step periods and caught-up pause as OutputLog.ini sets
// them: a value in range is taken, anything else keeps its own default.

#include "OutputLogTimings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs OutputLogTimings::read on a small ini file per table row and compares the three periods it
// returns. Qt Test pairs the slots by name: the _data slot fills the table first, then
// readsTheFile runs once per row and fetches the columns by name. Expected defaults come from the
// class's own constants, not from copied numbers.
class TestOutputLogTimings : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFile_data();
    void readsTheFile();
};

void TestOutputLogTimings::readsTheFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<int>("dataLogStepMs");
    QTest::addColumn<int>("eventLogStepMs");
    QTest::addColumn<qlonglong>("pauseMs");

    // QTest wants each streamed value to have exactly its column's type, hence the qlonglong here
    // and the LL suffix below.
    const int data = OutputLogTimings::DEFAULT_DATA_LOG_STEP_MS;
    const int event = OutputLogTimings::DEFAULT_EVENT_LOG_STEP_MS;
    const qlonglong pause = OutputLogTimings::DEFAULT_PAUSE_MS;
    QTest::newRow("no file") << QByteArray() << data << event << pause;
    QTest::newRow("all set") << QByteArray("[OUTPUT_LOG]\nDATA_LOG_STEP_MS=1000\n"
                                           "EVENT_LOG_STEP_MS=2500\nCAUGHT_UP_PAUSE_MS=3600000\n")
                             << 1000 << 2500 << 3600000LL;
    QTest::newRow("one set") << QByteArray("[OUTPUT_LOG]\nEVENT_LOG_STEP_MS=5000\n") << data << 5000
                             << pause;
    // 999 is one less than the 1000 taken above, so it pins the lower bound.
    QTest::newRow("below, above, not a number")
        << QByteArray("[OUTPUT_LOG]\nDATA_LOG_STEP_MS=999\nEVENT_LOG_STEP_MS=3600001\n"
                      "CAUGHT_UP_PAUSE_MS=soon\n")
        << data << event << pause;
    // 1000 is valid in itself, so only the section name can cause the default.
    QTest::newRow("another section")
        << QByteArray("[OTHER]\nDATA_LOG_STEP_MS=1000\n") << data << event << pause;
}

void TestOutputLogTimings::readsTheFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, dataLogStepMs);
    QFETCH(int, eventLogStepMs);
    QFETCH(qlonglong, pauseMs);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("OutputLog.ini");
    if (!content.isEmpty()) {
        // Leaving this block destroys the QFile, which flushes and closes it before read() opens
        // the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    const OutputLogTimings timings = OutputLogTimings::read(path.toStdString());
    QCOMPARE(timings.dataLogStepMs, dataLogStepMs);
    QCOMPARE(timings.eventLogStepMs, eventLogStepMs);
    QCOMPARE(qlonglong(timings.pauseMs), pauseMs);
}

QTEST_GUILESS_MAIN(TestOutputLogTimings)
#include "tst_outputlogtimings.moc"
