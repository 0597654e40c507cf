/*
 * Plays scripted scenarios against UpsSimulator on a clock made of the numbers the tests pass in,
 * so a row covering 500 seconds runs at once. Scenario text goes through a temporary file into
 * Scenario::load, the result builds a simulator, and answer() and advance() carry its time forward
 * while takeReports() gives the event lines to compare. The times given to one simulator do not go
 * backwards. The standard input test differs: it runs the simulator program as a child process, in
 * real time.
 */
#include "Scenario.h"
#include "UpsSimulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <fstream>

namespace {
// A text that does not load gives only a warning and the Scenario as load left it, so a typo in a
// test's scenario shows up as a warning followed by a mismatch further on.
Scenario parse(const QString &text)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("s.scn").toStdString();
    // The unnamed stream ends with this statement, which flushes and closes the file before load
    // opens it.
    std::ofstream(path) << text.toStdString();
    Scenario scenario;
    std::string error;
    if (!Scenario::load(path, scenario, error))
        qWarning("%s", error.c_str());
    return scenario;
}

// The flags are the last eight of the reply's 46 characters, counted from the left: bit 0 reads
// character 38, bit 1 reads 39. The index is not checked here, so the caller compares the size
// first.
char flag(const std::string &q1, int bit)
{
    return q1[38 + bit];
}
} // namespace

// Qt Test runs the private slots in the order they are declared and takes the rows of a test from
// the slot of the same name ending in _data. Each test builds its own simulators, so none depends
// on another having run.
class TestUpsSim : public QObject
{
    Q_OBJECT

private slots:
    void shippedScenariosLoad();
    void badLinesAreReported_data();
    void badLinesAreReported();
    void statusFollowsTheScenario();
    void orders_data();
    void orders();
    void settingsAndFixedReplies();
    void statementsWhileRunning();
    void statementsFromStandardInput();
    void outletsFollowTheirSwitches_data();
    void outletsFollowTheirSwitches();
    void slowAnswersToStopOrders();
};

void TestUpsSim::shippedScenariosLoad()
{
    const QStringList files = QDir(SCENARIO_DIR).entryList({"*.scn"});
    // Without a minimum, a wrong directory would give an empty list and the loop below would pass
    // without loading a single file.
    QVERIFY(files.size() >= 4);
    for (const QString &name : files) {
        Scenario scenario;
        std::string error;
        QVERIFY2(Scenario::load(QDir(SCENARIO_DIR).filePath(name).toStdString(), scenario, error),
                 error.c_str());
    }
}

void TestUpsSim::badLinesAreReported_data()
{
    // The bad statement has to be the last line of each row, because the test derives the expected
    // line number from the count of line ends.
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown statement") << "model X\nvoltage 230\n";
    QTest::newRow("event without time") << "at mains off\n";
    QTest::newRow("unknown event") << "at 3 mains maybe\n";
    QTest::newRow("negative number") << "drain -1\n";
    QTest::newRow("reply without =") << "reply Q1 (100.0\n";
}

void TestUpsSim::badLinesAreReported()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    const std::string path = dir.filePath("s.scn").toStdString();
    std::ofstream(path) << text.toStdString();
    Scenario scenario;
    std::string error;
    QVERIFY(!Scenario::load(path, scenario, error));
    // The first row has two line ends, so its error must contain ":2"; the one-line rows must give
    // ":1".
    QVERIFY2(error.find(":" + std::to_string(text.count('\n'))) != std::string::npos,
             error.c_str());
}

void TestUpsSim::statusFollowsTheScenario()
{
    // The charge falls by 2 a second from 3 s on: 50 - 2 = 48 at 4 s, 50 - 22 = 28 at 14 s, which
    // is under the low mark of 30, and 0 at 28 s. With recharge 0 the level is still 000 at 41 s,
    // yet the low flag is '0' again because the mains are back.
    UpsSimulator ups(parse("model RUN-1\ncharge 50\ndrain 2\nrecharge 0\nlow 30\n"
                           "at 3 mains off\nat 40 mains on\n"));
    QCOMPARE(*ups.answer("Si ?", 0), std::string("RUN-1"));
    struct Check
    {
        double at;
        const char *input, *output;
        char acFail, batteryLow;
        const char *level;
    };
    const Check checks[] = {
        {1, "100.0", "100.0", '0', '0', "050"},  {4, "000.0", "100.0", '1', '0', "048"},
        {14, "000.0", "100.0", '1', '1', "028"}, {29, "000.0", "000.0", '1', '1', "000"},
        {41, "100.0", "100.0", '0', '0', "000"},
    };
    for (const Check &c : checks) {
        const std::string q1 = *ups.answer("Q1", c.at);
        // Checked before the fixed positions below are read; characters 1 to 5 hold the input and
        // 13 to 17 the output.
        QCOMPARE(q1.size(), size_t(46));
        QCOMPARE(q1.substr(1, 5), std::string(c.input));
        QCOMPARE(q1.substr(13, 5), std::string(c.output));
        QCOMPARE(flag(q1, 0), c.acFail);
        QCOMPARE(flag(q1, 1), c.batteryLow);
        QCOMPARE(*ups.answer("Bl ?", c.at), std::string(c.level));
    }
    // The battery runs empty at 28 s, between the checks at 14 and 29, so a jump in time must
    // still play what lies inside it, in order.
    std::vector<std::string> expected = {"MAINS OFF", "BATTERY EMPTY", "OUTPUT OFF", "MAINS ON",
                                         "OUTPUT ON"};
    QCOMPARE(ups.takeReports(), expected);
}

void TestUpsSim::orders_data()
{
    // steps: "time:command" sends a command, "time:+" / "time:-" expects the
    // outputs on / off at that time. One minute lasts 10 s in every row.
    QTest::addColumn<QString>("events");
    // With a minute of 10 s, ".2" is 2 s and "01" is 10 s; most steps sit 0.1 s to either side of
    // the expected change.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("reports");

    // The outputs go off at 2 s and are back by 2.2 s: with the mains present the gap is short,
    // but long enough to be seen at 2.1 s.
    QTest::newRow("until recovery, mains on")
        << ""
        << "0:S.2 1.9:+ 2.1:- 2.2:+" << QStringList{"ORDER S.2", "OUTPUT OFF", "OUTPUT ON"};
    QTest::newRow("until recovery, on battery")
        << "at 1 mains off\nat 30 mains on\n"
        << "0:S.2 2.1:- 29:- 30.1:+"
        << QStringList{"ORDER S.2", "MAINS OFF", "OUTPUT OFF", "MAINS ON", "OUTPUT ON"};
    // The restart minute counts from the outputs going off, not from the order: 2 + 10 = 12 s,
    // hence off at 11.9 and on at 12.1.
    QTest::newRow("scheduled restart") << ""
                                       << "0:S.2R00001 1:+ 2.1:- 11.9:- 12.1:+"
                                       << QStringList{"ORDER S.2R00001", "OUTPUT OFF", "OUTPUT ON"};
    QTest::newRow("never restarts")
        << ""
        << "0:Sf01 9.9:+ 10.1:- 500:-" << QStringList{"ORDER Sf01", "OUTPUT OFF"};
    // Unlike S.2, the mains being present at 4 s does not bring the outputs back; they wait for
    // the failure at 5 s and the return at 8 s.
    QTest::newRow("after one failure")
        << "at 5 mains off\nat 8 mains on\n"
        << "0:Scr.2 2.1:- 4:- 6:- 8.1:+"
        << QStringList{"ORDER Scr.2", "OUTPUT OFF", "MAINS OFF", "MAINS ON", "OUTPUT ON"};
    // Uncancelled, S05 would switch off at 50 s, so the outputs still being on at 60 s shows that
    // C took effect.
    QTest::newRow("cancel before the delay")
        << ""
        << "0:S05 1:C 60:+" << QStringList{"ORDER S05", "ORDER C"};
    // Switching outlet B off leaves the output reading of Q1 at "100.0".
    QTest::newRow("outlet B") << ""
                              << "0:OBS.2 2.1:+" << QStringList{"ORDER OBS.2", "OUTLET B OFF"};
}

void TestUpsSim::orders()
{
    QFETCH(QString, events);
    QFETCH(QString, steps);
    QFETCH(QStringList, reports);

    UpsSimulator ups(parse("minute 10\n" + events));
    for (const QString &step : steps.split(' ')) {
        const double at = step.section(':', 0, 0).toDouble();
        const QString what = step.section(':', 1);
        // Anything other than a sign is a command, and it must be accepted with "OK"; "2.1:-"
        // reads the output at 2.1 s and expects "000.0".
        if (what == "+" || what == "-") {
            ups.advance(at);
            const std::string q1 = *ups.answer("Q1", at);
            QVERIFY2(q1.substr(13, 5) == (what == "+" ? "100.0" : "000.0"), qPrintable(step));
        } else {
            QCOMPARE(*ups.answer(what.toStdString(), at), std::string("OK"));
        }
    }
    QStringList got;
    for (const auto &line : ups.takeReports())
        got << QString::fromStdString(line);
    QCOMPARE(got, reports);
}

void TestUpsSim::settingsAndFixedReplies()
{
    // The scenario file holds a backslash and an r, which the loader turns into one carriage
    // return in the reply to XX.
    UpsSimulator ups(parse("reply Out ? = 230\nreply XX = A\\rB\nat 5 silent on\n"));
    QCOMPARE(*ups.answer("Bld ?", 0), std::string("050"));
    QCOMPARE(*ups.answer("BLD040", 0), std::string("OK"));
    QCOMPARE(*ups.answer("Bld ?", 0), std::string("040"));
    QCOMPARE(*ups.answer("BLD400", 0), std::string("NAK")); // out of the setting's form
    QCOMPARE(*ups.answer("Out ?", 0), std::string("230"));
    QCOMPARE(*ups.answer("XX", 0), std::string("A\rB"));
    QCOMPARE(*ups.answer("WHAT", 0), std::string("NAK"));

    // A query reports what the UPS answers, without acting on the command.
    Scenario::Event event;
    // A query without a command is refused, while spaces around the command are dropped, as the
    // "ANSWER Out ?" line below shows.
    QVERIFY(!Scenario::parseEvent("at 0 query", event));
    for (const char *statement : {"at 0 query Bld ?", "at 0 query  Out ? ", "at 0 query BLD010"}) {
        QVERIFY2(Scenario::parseEvent(statement, event), statement);
        ups.schedule(event, 1);
    }
    ups.advance(1);
    const std::vector<std::string> answers = {"ANSWER Bld ? = 040", "ANSWER Out ? = 230",
                                              "ANSWER BLD010 = NAK"};
    QCOMPARE(ups.takeReports(), answers);
    // BLD040 was taken when sent as a command, but the queried BLD010 got NAK and must leave the
    // setting at 040.
    QCOMPARE(*ups.answer("Bld ?", 1), std::string("040"));
    // Silence starts at 5 s and already holds for a command arriving at exactly that time.
    QVERIFY(!ups.answer("Q1", 5));
}

void TestUpsSim::statementsWhileRunning()
{
    Scenario::Event event;
    // Refused in turn for having no "at", a time that is not a number, and an unknown mains state.
    QVERIFY(!Scenario::parseEvent("mains off", event));
    QVERIFY(!Scenario::parseEvent("at soon mains off", event));
    QVERIFY(!Scenario::parseEvent("at 1 mains maybe", event));

    // Timed from the moment they arrive, and played in time order with the
    // scenario's own events.
    UpsSimulator ups(parse("at 20 mains on\n"));
    ups.advance(5);
    // Due at 6 + 30 = 36 s. The next statement arrives later but is due at 7 + 0 = 7 s, so playing
    // events in order of arrival would fail here.
    QVERIFY(Scenario::parseEvent("at 30 end", event));
    ups.schedule(event, 6);
    QVERIFY(Scenario::parseEvent("  at 0 mains off", event));
    ups.schedule(event, 7);
    ups.advance(7);
    QCOMPARE(ups.answer("Q1", 7)->substr(1, 5), std::string("000.0"));
    ups.advance(35.9);
    QVERIFY(!ups.ended());
    ups.advance(36);
    QVERIFY(ups.ended());
    // The end event sets ended() and adds no line of its own.
    const std::vector<std::string> expected = {"MAINS OFF", "MAINS ON"};
    QCOMPARE(ups.takeReports(), expected);
}

void TestUpsSim::statementsFromStandardInput()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.scn");
    std::ofstream(path.toStdString()) << "model STDIN-1\n";
    QProcess ups;
    ups.start(UPSSIM_PROGRAM, {"--stdin", path});
    QVERIFY(ups.waitForStarted());
    QByteArray out;
    // Output is collected in out across calls, since a text may arrive split over several reads;
    // the wait gives up after about 10 s.
    auto readUntil = [&](const QByteArray &text) {
        QElapsedTimer waited;
        waited.start();
        while (!out.contains(text) && waited.elapsed() < 10000) {
            ups.waitForReadyRead(200);
            out += ups.readAllStandardOutput();
        }
        return out.contains(text);
    };
    // Nothing is written until the program has printed its device path.
    QVERIFY(readUntil("/dev/"));
    // One complete bad line and half of a good one: a statement may be played only once its line
    // end has arrived.
    ups.write("what now\nat 0 mains ");
    QTest::qWait(300);
    out += ups.readAllStandardOutput();
    QVERIFY(!out.contains("MAINS OFF"));
    // The rest of the line; its end of input leaves the UPS running.
    ups.write("off\n");
    ups.closeWriteChannel();
    QVERIFY2(readUntil("MAINS OFF"), out.constData());
    // The bad line is reported on standard error and did not keep the statement after it from
    // being played.
    QVERIFY(ups.readAllStandardError().contains("cannot read \"what now\""));
    QVERIFY(!ups.waitForFinished(300));
    // On Unix this sends SIGTERM, which the program must answer by ending with code 0.
    ups.terminate();
    QVERIFY(ups.waitForFinished(5000));
    QCOMPARE(ups.exitCode(), 0);
}

void TestUpsSim::outletsFollowTheirSwitches_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("outlets");
    QTest::addColumn<QStringList>("reports");
    QTest::newRow("all on at the start") << QStringList{} << "A:01 B:01 C:01" << QStringList{};
    QTest::newRow("B off") << QStringList{"Obf"} << "A:01 B:00 C:01" << QStringList{"OUTLET B OFF"};
    QTest::newRow("B off and on again") << QStringList{"Obf", "Obn"} << "A:01 B:01 C:01"
                                        << QStringList{"OUTLET B OFF", "OUTLET B ON"};
    // The command is still answered with "OK"; a report is made only when the outlet's state
    // changes.
    QTest::newRow("an outlet already on stays silent")
        << QStringList{"Ocn"} << "A:01 B:01 C:01" << QStringList{};
    QTest::newRow("A and C off") << QStringList{"Oaf", "Ocf"} << "A:00 B:01 C:00"
                                 << QStringList{"OUTLET A OFF", "OUTLET C OFF"};
}

// "OS ?" reads at the positions the library takes the outlet states from.
void TestUpsSim::outletsFollowTheirSwitches()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, outlets);
    QFETCH(QStringList, reports);

    UpsSimulator ups(parse(""));
    for (const QString &command : commands)
        QCOMPARE(*ups.answer(command.toStdString(), 1), std::string("OK"));
    QCOMPARE(QString::fromStdString(*ups.answer("OS ?", 1)), outlets);
    QStringList got;
    for (const auto &line : ups.takeReports())
        got << QString::fromStdString(line);
    QCOMPARE(got, reports);
}

// A late answer holds the stop order's reply, the order itself is taken on
// arrival; a silent order is not answered, and what comes meanwhile is lost.
void TestUpsSim::slowAnswersToStopOrders()
{
    UpsSimulator late(parse("minute 1\norder-answer 3\n"));
    QCOMPARE(*late.answer("Q1", 0), late.statusLine());
    // The hold belongs to the latest answer, so it is read before the next command: 0 after Q1, 3
    // after S.5, 0 again after OBS.5.
    QCOMPARE(late.replyHold(), 0.0);
    QCOMPARE(*late.answer("S.5", 1), std::string("OK"));
    QCOMPARE(late.replyHold(), 3.0);
    QCOMPARE(*late.answer("OBS.5", 1), std::string("OK"));
    QCOMPARE(late.replyHold(), 0.0); // outlet orders answer at once
    // Taken at 1 s with a delay of 0.5 s, the order switches off at 1.5 s, well before its held
    // reply would be due at 4 s.
    late.advance(1.6);
    std::vector<std::string> reports = late.takeReports();
    QVERIFY(std::find(reports.begin(), reports.end(), "OUTPUT OFF") != reports.end());

    // The silence lasts from 1 to 3 s, so the commands at 2.5 and 2.9 are lost and the one at 3.1
    // is answered.
    UpsSimulator silent(parse("minute 1\norder-silent 2\n"));
    QVERIFY(!silent.answer("S.5", 1));
    QVERIFY(!silent.answer("Q1", 2.5));
    QVERIFY(!silent.answer("S.9", 2.9)); // lost: not taken
    QVERIFY(silent.answer("Q1", 3.1));
    silent.advance(3.2);
    reports = silent.takeReports();
    // S.5 was carried out although it got no answer. The L suffix matches the type std::count
    // returns, as QCOMPARE needs both sides alike.
    QCOMPARE(std::count(reports.begin(), reports.end(), "ORDER S.5"), 1L);
    QCOMPARE(std::count(reports.begin(), reports.end(), "ORDER S.9"), 0L);
}

// Runs without a display, but with the application object that QProcess and the timed waits rely
// on.
QTEST_GUILESS_MAIN(TestUpsSim)
#include "tst_upssim.moc"
