/*
 * Checks date arithmetic on text keys, the pruning of day files, archive failures and the debug
 * log switch, working on real files below the fixture's root. initTestCase sets up that root and
 * the settings, and Qt Test then runs the slots in declaration order within one process. They
 * therefore share the singleton, the event log CSV folder and whatever files earlier slots left
 * behind. A slot with a _data partner runs once per row. The slots that change the settings write
 * DBGLOG=1 back, because the tests read their results from the debug log.
 */
#include "LogOutputFixture.h"
#include "OutputLogCommon.h"
#include "OutputLogHousekeeping.h"
#include "OutputLogPaths.h"
#include "OutputLogger.h"

#include <QDateTime>
#include <QRegularExpression>

#include <unistd.h>

using namespace LogOutputFixture;

// There is no per-test init here, so a slot that needs an empty folder has to clear it itself, as
// pruneEdges does.
class TestOutputLogCommon : public QObject
{
    Q_OBJECT

private:
    // Borrowed from OutputLogCommon::instance() and not deleted here; null until initTestCase has
    // run.
    OutputLogCommon *common = nullptr;
    QString csvDir;

    // The content is a dummy, since pruning is checked by file name alone.
    void dayFiles(const QStringList &files)
    {
        for (const QString &name : files)
            writeFile(csvDir + QLatin1Char('/') + name, "x");
    }

private slots:
    // The order matters: the root and the settings file must be in place before the singleton is
    // fetched and a path is asked for, so that both work below the test root.
    void initTestCase()
    {
        useRoot();
        writeOutputLogSettings("DBGLOG=1\n");
        common = OutputLogCommon::instance();
        csvDir = QString::fromStdString(OutputLogPaths::getCsvEventLogFilePath());
    }

    // An empty expected text means that the input is refused. The other rows cover calendar edges
    // in both directions.
    void addDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected");
        QTest::newRow("month end") << "2017-01-31" << 1 << "2017-02-01";
        // From 14 June, 13 days lead back to 1 June, then 31, 30 and 31 more to 1 March: 105 in
        // all. Counted with both ends, that term has 106 days.
        QTest::newRow("term back") << "2017-06-14" << -105 << "2017-03-01";
        QTest::newRow("leap day") << "2024-02-28" << 1 << "2024-02-29";
        QTest::newRow("no leap day") << "2023-02-28" << 1 << "2023-03-01";
        // 2100 divides by 100 but not by 400, so its February has 28 days.
        QTest::newRow("century not leap") << "2100-02-28" << 1 << "2100-03-01";
        QTest::newRow("year end") << "2023-12-31" << 1 << "2024-01-01";
        QTest::newRow("back over year end") << "2024-01-01" << -1 << "2023-12-31";
        QTest::newRow("back over leap day") << "2024-03-01" << -1 << "2024-02-29";
        QTest::newRow("summer time begins") << "2017-03-25" << 1 << "2017-03-26";
        QTest::newRow("summer time ends") << "2017-10-29" << 1 << "2017-10-30";
        // The year keeps its leading zero, so that dates stay ten characters long and sort as
        // text.
        QTest::newRow("into the four-digit years") << "0999-12-31" << 1 << "1000-01-01";
        QTest::newRow("last four-digit day") << "9999-12-30" << 1 << "9999-12-31";
        QTest::newRow("invalid") << "2017-02-30" << 1 << "";
        // A full key is refused, not cut down to its date; getDate does that conversion.
        QTest::newRow("key is no date") << "2017-02-03 00:00:00.000" << 1 << "";
    }
    void addDate()
    {
        QFETCH(QString, date);
        QFETCH(int, days);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(common->getAddDate(str(date), days)), expected);
    }

    // getAddDateTime takes a full key and gives back only a date, while getAddMSecTime gives back
    // a full key. Input that neither can read yields an empty string.
    void keyArithmetic()
    {
        QCOMPARE(common->getAddDateTime("2017-03-14 23:59:59.999", 1), std::string("2017-03-15"));
        QCOMPARE(common->getAddDateTime("2016-12-31 12:00:00.000", 1), std::string("2017-01-01"));
        QCOMPARE(common->getAddMSecTime("2017-03-14 10:15:00.250", 1),
                 std::string("2017-03-14 10:15:00.251"));
        QCOMPARE(common->getAddMSecTime("2023-12-31 23:59:59.999", 1),
                 std::string("2024-01-01 00:00:00.000"));
        // The hour that summer time skips is not a local time of the day.
        QCOMPARE(common->getAddMSecTime("2017-03-26 01:59:59.999", 1),
                 std::string("2017-03-26 03:00:00.000"));
        QCOMPARE(common->getDate("2024-02-29 08:00:00.000"), std::string("2024-02-29"));
        // The reverse of the case in addDate: getDate wants a full key and refuses a bare date.
        QCOMPARE(common->getDate("2024-02-29"), std::string());
        QCOMPARE(common->getAddMSecTime("", 1), std::string());
        QCOMPARE(common->getAddDateTime("garbage", 1), std::string());
    }

    // Dates and order of keys come from their wall-clock reading; it must agree
    // with the local reading wherever that is defined, summer-time days included.
    void wallClockReading_data()
    {
        // The valid column applies to both readings. No row lies in the hour skipped in spring,
        // where the local reading has no defined result to agree with.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "2017-03-14 10:15:00.250" << true;
        QTest::newRow("last millisecond of a year") << "2023-12-31 23:59:59.999" << true;
        QTest::newRow("leap day") << "2024-02-29 08:00:00.000" << true;
        QTest::newRow("summer time begins") << "2017-03-26 03:00:00.000" << true;
        // 02:30 occurs twice that night, but both occurrences have the same date and clock time,
        // which is what the test compares.
        QTest::newRow("hour repeated in autumn") << "2017-10-29 02:30:00.000" << true;
        QTest::newRow("no such day") << "2023-02-29 08:00:00.000" << false;
        QTest::newRow("hour 24") << "2023-02-28 24:00:00.000" << false;
        QTest::newRow("date only") << "2024-02-29" << false;
        QTest::newRow("letters") << "2024-0a-29 08:00:00.000" << false;
        QTest::newRow("empty") << "" << false;
    }
    void wallClockReading()
    {
        QFETCH(QString, key);
        QFETCH(bool, valid);
        const QDateTime wall = OutputLogCommon::readWallClock(str(key));
        const QDateTime local = OutputLogCommon::readKey(str(key));
        QCOMPARE(wall.isValid(), valid);
        QCOMPARE(local.isValid(), valid);
        if (!valid)
            return;
        // Date and time are compared separately because comparing two QDateTime values compares
        // instants, which can differ between a wall-clock and a local reading of the same digits.
        QCOMPARE(wall.date(), local.date());
        QCOMPARE(wall.time(), local.time());
        // Formatting the reading must give back the same text, so no digit, milliseconds included,
        // is lost or shifted.
        QCOMPARE(wall.toString(QLatin1String(OutputLogCommon::KEY_FORMAT)), key);
    }

    // checkPastTime(a, b) holds when a is at or after b: for b at .250, both .250 and .251 pass
    // and .249 does not. getDays counts from the first date to the second and is negative when
    // they are reversed.
    void comparisons()
    {
        const std::string key = "2017-03-14 10:15:00.250";
        QVERIFY(common->checkSameDate(key, "2017-03-14 23:59:59.999"));
        QVERIFY(common->checkSameDate(key, "2017-03-14"));
        QVERIFY(!common->checkSameDate(key, "2017-03-15 00:00:00.000"));
        QVERIFY(common->checkPastTime(key, key));
        QVERIFY(common->checkPastTime("2017-03-14 10:15:00.251", key));
        QVERIFY(!common->checkPastTime("2017-03-14 10:15:00.249", key));
        QCOMPARE(common->getDays("2017-03-14", "2017-03-15"), 1);
        QCOMPARE(common->getDays("2017-03-15", "2017-03-14"), -1);
        // 29 February 2024 lies between the two dates, hence 366 and not 365.
        QCOMPARE(common->getDays("2023-03-01", "2024-03-01"), 366);
        // An unreadable date gives 0, the same result as two equal dates, so a caller cannot tell
        // the two apart by the number.
        QCOMPARE(common->getDays("", "2024-03-01"), 0);
    }

    void elapsedTime()
    {
        QCOMPARE(common->getMSec(""), 0LL);
        const std::string minuteAgo = QDateTime::currentDateTime()
                                          .addSecs(-60)
                                          .toString("yyyy-MM-dd hh:mm:ss.zzz")
                                          .toStdString();
        const long long elapsed = common->getMSec(minuteAgo);
        // The lower bound is exact, since time only passes after the key was made; the upper one
        // leaves five seconds for a slow machine.
        QVERIFY2(elapsed >= 60000 && elapsed < 65000, QByteArray::number(elapsed));
        const QDateTime now = OutputLogCommon::readKey(common->getCurTime());
        QVERIFY(qAbs(now.msecsTo(QDateTime::currentDateTime())) < 5000);
    }

    void folderOperationsSpareDotFiles()
    {
        const QString dir = root() + QStringLiteral("/ops");
        writeFile(dir + "/a.csv", "1");
        writeFile(dir + "/B.CSV", "2");
        writeFile(dir + "/.hidden.csv", "3");
        writeFile(dir + "/keep.txt", "4");
        // The pattern ignores case, so B.CSV goes along with a.csv.
        common->deleteDirectoryFiles(str(dir), {QStringLiteral("*.csv")});
        QCOMPARE(names(dir), (QStringList{".hidden.csv", "keep.txt"}));

        // A folder that still holds other entries stays.
        common->deleteDirectory(str(dir), "*.csv");
        QVERIFY(QFileInfo(dir).isDir());
        // This pattern takes keep.txt, but the dot file is spared and so keeps the folder from
        // being removed.
        common->deleteDirectory(str(dir), "*.*");
        QCOMPARE(names(dir), QStringList{".hidden.csv"});

        const QString other = root() + QStringLiteral("/ops2");
        writeFile(dir + "/m.csv", "5");
        writeFile(dir + "/.m.csv", "6");
        QDir().mkpath(other);
        // Only the visible m.csv moves; .m.csv matches the pattern by its ending but stays behind
        // as a dot file.
        moveDirectoryFiles(str(dir), str(other), {QStringLiteral("*.csv")});
        QCOMPARE(names(other), QStringList{"m.csv"});
        QCOMPARE(names(dir), (QStringList{".hidden.csv", ".m.csv"}));

        // renameFile never replaces an existing target.
        writeFile(dir + "/n.csv", "new");
        writeFile(other + "/n.csv", "old");
        common->renameFile(str(dir + "/n.csv"), str(other + "/n.csv"));
        QCOMPARE(readFile(other + "/n.csv"), QByteArray("old"));
        QVERIFY(QFile::exists(dir + "/n.csv"));
    }

    // The window includes its first day and excludes its last: 27 to 29 February stay, while 26
    // February, 1 March and 2 March go. Other CSV files, such as a _tmp file or notes.csv, go too;
    // dot files and other extensions stay.
    void pruneKeepsTheWindowsCompleteDayFiles()
    {
        dayFiles({"EventLog20240226.csv", "EventLog20240227.csv", "EventLog20240228.csv",
                  "EventLog20240229.csv", "EventLog20240229_tmp.csv", "EventLog20240301.csv",
                  "EventLog20240302.csv", "notes.csv", ".keep.csv", "readme.txt"});
        deleteCSVEventLogFiles("2024-02-27", "2024-03-01");
        QCOMPARE(names(csvDir),
                 (QStringList{".keep.csv", "EventLog20240227.csv", "EventLog20240228.csv",
                              "EventLog20240229.csv", "readme.txt"}));
        // The set-aside folder goes once it is empty again.
        QVERIFY(!QFileInfo::exists(root() + "/var/lib/KAVEX/VYX/1.0/LOG/TempEventLog/BKCSV"));
    }

    void pruneEdges_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("kept");
        // With equal ends the window holds no day, so even the file of 31 December is deleted.
        QTest::newRow("empty window") << "2023-12-31"
                                      << "2023-12-31" << QStringList{};
        QTest::newRow("over the year end")
            << "2023-12-31"
            << "2024-01-02" << QStringList{"EventLog20231231.csv", "EventLog20240101.csv"};
        // Nothing to walk: the walk ends at once instead of running for ever.
        QTest::newRow("from after to") << "2024-01-02"
                                       << "2023-12-31" << QStringList{};
        // A start that cannot be read counts as an empty window: the day files are all deleted,
        // not left alone.
        QTest::newRow("invalid from") << ""
                                      << "2024-01-02" << QStringList{};
    }
    void pruneEdges()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, kept);
        // Clears what the previous row or test left, such as readme.txt, because the listing must
        // equal the kept names exactly.
        QDir(csvDir).removeRecursively();
        QDir().mkpath(csvDir);
        dayFiles({"EventLog20231230.csv", "EventLog20231231.csv", "EventLog20240101.csv",
                  "EventLog20240102.csv"});
        deleteCSVEventLogFiles(str(from), str(to));
        QCOMPARE(names(csvDir), kept);
    }

    void dataLogPruneUsesItsOwnFolder()
    {
        const QString dataDir = QString::fromStdString(OutputLogPaths::getCsvDataLogFilePath());
        QVERIFY(dataDir.endsWith("/var/lib/KAVEX/VYX/1.0/DATA/TempDataLog/CSV"));
        writeFile(dataDir + "/DataLog20240101.csv", "1");
        writeFile(dataDir + "/DataLog20240102.csv", "2");
        // Has the same date as the data file that is pruned, so it would vanish if the prune
        // reached into the event folder.
        writeFile(csvDir + "/EventLog20240102.csv", "3");
        deleteCSVDataLogFiles("2024-01-01", "2024-01-02");
        QCOMPARE(names(dataDir), QStringList{"DataLog20240101.csv"});
        QVERIFY(QFile::exists(csvDir + "/EventLog20240102.csv"));
    }

    void pathsAreCreated()
    {
        const QString product = root() + QStringLiteral("/var/lib/KAVEX/VYX/1.0");
        QCOMPARE(QString::fromStdString(OutputLogPaths::getSaveEventLogCSVPath()),
                 product + "/LOG/TempEventLog/ZIP_CSV");
        QCOMPARE(QString::fromStdString(OutputLogPaths::getSaveSystemInfoPath()),
                 product + "/ZIP_SYS");
        // With the whole DATA branch gone, the next getter has to create each level of its path
        // again, not just the last folder.
        QDir(product + "/DATA").removeRecursively();
        QCOMPARE(QString::fromStdString(OutputLogPaths::getBkCsvDataLogFilePath()),
                 product + "/DATA/TempDataLog/BKCSV");
        QVERIFY(QFileInfo(product + "/DATA/TempDataLog/BKCSV").isDir());
    }

    void archiveOfMissingFolderLogsOnlyItsStart()
    {
        const int before = debugLogLines().size();
        // Must be registered before the call. It also serves as a check, since Qt Test fails the
        // test if the expected message does not arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Archive .*/a.zip not written"));
        QVERIFY(!common->createArchiveZipFolder(str(root() + "/absent"), str(root() + "/a.zip")));
        const QStringList lines = debugLogLines().mid(before);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(",[ArchiveZip] createArchiveZip : start ->" + root() +
                                       "/a.zip"));
    }

    // A failed archive names its reason in the agent's own log (standard
    // error), not only in the switched-off debug log.
    void archiveFailureNamesItsReason_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("archive");
        // An empty zip column leaves ZIP_PROGRAM out of the settings; otherwise it names the
        // program to run in its place.
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("reason");
        const QString packed = root() + "/packed";
        QTest::newRow("nothing to pack")
            << root() + "/absent" << root() + "/a.zip" << QString()
            << "the folder " + root() + "/absent to pack does not exist";
        QTest::newRow("empty folder") << root() + "/empty" << root() + "/a.zip" << QString()
                                      << "the folder " + root() + "/empty to pack is empty";
        QTest::newRow("missing target folder") << packed << root() + "/gone/a.zip" << QString()
                                               << "its folder " + root() + "/gone does not exist";
        // The script exits with 3 without writing anything, so this row gets past the folder
        // checks and fails on the program itself.
        QTest::newRow("zip fails")
            << packed << root() + "/a.zip" << root() + "/zipfails"
            << root() + "/zipfails did not pack " + packed + " (details in the output debug log)";
        if (geteuid() != 0) // root writes into a read-only folder
            QTest::newRow("read-only target folder")
                << packed << root() + "/readonly/a.zip" << QString()
                << "its folder " + root() + "/readonly is not writable";
    }
    void archiveFailureNamesItsReason()
    {
        QFETCH(QString, folder);
        QFETCH(QString, archive);
        QFETCH(QString, zip);
        QFETCH(QString, reason);
        writeFile(root() + "/packed/day.csv", "x");
        QDir().mkpath(root() + "/empty");
        QDir().mkpath(root() + "/readonly");
        QFile::setPermissions(root() + "/readonly", QFile::ReadOwner | QFile::ExeOwner);
        writeFile(root() + "/zipfails", "#!/bin/sh\nexit 3\n");
        // The script needs its execute bit, or the row would fail at starting it instead of at its
        // exit status.
        QFile::setPermissions(root() + "/zipfails",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeOutputLogSettings(zip.isEmpty() ? QByteArray("DBGLOG=1\n")
                                             : "DBGLOG=1\nZIP_PROGRAM=" + zip.toUtf8() + "\n");
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable("Archive " + archive + " not written: " + reason));
        QVERIFY(!common->createArchiveZipFolder(str(folder), str(archive)));
        // Put back before the last check, because a failing QVERIFY leaves the function at once.
        writeOutputLogSettings("DBGLOG=1\n");
        QVERIFY(!QFileInfo::exists(archive));
    }

    // Each change to the settings file is followed by readLogSetting, which makes the logger take
    // up the new state. DBGLOG=1 switches it on; 2 or a missing file leaves it off.
    void debugLogFollowsItsSwitch()
    {
        OutputLogger *log = OutputLogger::instance();
        QVERIFY(log->isEnabled());
        writeOutputLogSettings("DBGLOG=2\n");
        log->readLogSetting();
        QVERIFY(!log->isEnabled());
        const int before = debugLogLines().size();
        log->outputLog("not written");
        QCOMPARE(debugLogLines().size(), before);

        const QString ini = root() + "/var/lib/KAVEX/VYX/1.0/INI/OutputLogController.ini";
        QFile::remove(ini);
        log->readLogSetting();
        QVERIFY(!log->isEnabled());
        QVERIFY(!QFile::exists(ini)); // a missing switch file is not created

        writeOutputLogSettings("DBGLOG=1\n");
        log->readLogSetting();
        log->outputLog("written");
        QVERIFY(debugLogLines().last().endsWith(",written"));
    }
};

// Runs the class under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOutputLogCommon)
#include "tst_outputlogcommon.moc"
