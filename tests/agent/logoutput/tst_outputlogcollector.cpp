#include "CommonDirUtils.h"
#include "LogOutputFixture.h"
#include "OutputCSVDataLogCollector.h"
#include "OutputCSVEventLogCollector.h"
#include "OutputLogPaths.h"

#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace LogOutputFixture;

namespace {
// A data record line as the collection hands it on: time, identifier, nine values.
std::string dataLine(const std::string &key)
{
    return key + ",\"USB1\",1005,1003,600,599,25,312,120,273,100";
}

QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xff);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}
} // namespace

class TestOutputLogCollector : public QObject
{
    Q_OBJECT

private:
    QString dir;
    std::string prefix;

    std::unique_ptr<OutputCSVDataLogCollector> build(const std::string &from, const std::string &to)
    {
        return std::make_unique<OutputCSVDataLogCollector>(prefix, from, to);
    }
    QString file(const QString &name) const { return dir + QLatin1Char('/') + name; }

private slots:
    void initTestCase()
    {
        useRoot();
        writeOutputLogSettings("DBGLOG=1\n");
        dir = QString::fromStdString(OutputLogPaths::getCsvDataLogFilePath());
        prefix = str(dir) + "/DataLog";
    }

    void init()
    {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
    }

    void termGivesOneDayObjectPerDay()
    {
        auto set = build("2017-03-01", "2017-06-14");
        QCOMPARE(set->dayCount(), 106);
        QCOMPARE(set->getLastWriteKey(), std::string("2017-03-01 00:00:00.000"));
        QVERIFY(set->dayLog("2017-06-14"));
        QVERIFY(!set->dayLog("2017-06-15"));
        QCOMPARE(build("2017-03-02", "2017-03-01")->dayCount(), 0);
        QCOMPARE(build("", "2017-03-01")->dayCount(), 0);
    }

    void dayFileBytesAndRollover()
    {
        auto set = build("2017-03-13", "2017-03-15");
        // Resuming at a day start keeps a record stamped at that very millisecond.
        QVERIFY(set->writeData("2017-03-13 00:00:00.000", dataLine("2017-03-13 00:00:00.000")));
        QVERIFY(set->writeData("2017-03-14 10:15:00.250", dataLine("2017-03-14 10:15:00.250")));
        // The 13th is completed when the first record of a later day arrives.
        QCOMPARE(names(dir), (QStringList{"DataLog20170313.csv", "DataLog20170314_tmp.csv"}));
        QVERIFY(set->writeData("2017-03-15 00:00:00.000", dataLine("2017-03-15 00:00:00.000")));
        QCOMPARE(names(dir), (QStringList{"DataLog20170313.csv", "DataLog20170314.csv",
                                          "DataLog20170315_tmp.csv"}));

        // Without catalogues the title line holds the keys themselves.
        const QString title = QStringLiteral(
            "CSV_TITLE_DATA_LOG_DATE_TIME\tCSV_TITLE_DATA_LOG_INPUT_VOLTAGE\t"
            "CSV_TITLE_DATA_LOG_OUTPUT_VOLTAGE\tCSV_TITLE_DATA_LOG_INPUT_FREQUENCY\t"
            "CSV_TITLE_DATA_LOG_OUTPUT_FREQUENCY\tCSV_TITLE_DATA_LOG_LOAD_CAPACITY\t"
            "CSV_TITLE_DATA_LOG_INTERNAL_TEMP\tCSV_TITLE_DATA_LOG_BACKUP_TIME\t"
            "CSV_TITLE_DATA_LOG_BATTERY_VOLTAGE\tCSV_TITLE_DATA_LOG_BATTERY_CAPACITY\n");
        const QString record = QStringLiteral(
            "2017-03-14 10:15:00.250\t100.5\t100.3\t60.0\t59.9\t25\t31.2\t120\t27.3\t100\n");
        QCOMPARE(readFile(file("DataLog20170314.csv")),
                 QByteArray("\xFF\xFE") + utf16(title) + utf16(record));
        QCOMPARE(QFileInfo(file("DataLog20170314.csv")).permissions() & 0x0777,
                 QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup |
                     QFileDevice::ReadOther);

        // Stamped on the 14th after the clock was set back over midnight:
        // added to the 14th's file, after what it holds, with no second title.
        QVERIFY(set->writeData("2017-03-14 23:00:00.000", dataLine("2017-03-14 23:00:00.000")));
        QString late = record;
        late.replace("10:15:00.250", "23:00:00.000");
        QCOMPARE(readFile(file("DataLog20170314.csv")),
                 QByteArray("\xFF\xFE") + utf16(title) + utf16(record) + utf16(late));
        // Refused: days outside the set; the last key stays.
        QVERIFY(!set->writeData("2017-03-17 00:00:00.000", dataLine("2017-03-17 00:00:00.000")));
        QVERIFY(!set->writeData("2017-03-12 23:00:00.000", dataLine("2017-03-12 23:00:00.000")));
        QCOMPARE(set->getLastWriteKey(), std::string("2017-03-15 00:00:00.000"));
        QVERIFY(!set->dayLog("2017-03-16"));
        // The day after the end date is taken (the clock entered it and was
        // set back before the set moved): it gets its file, left open.
        QVERIFY(set->writeData("2017-03-16 00:00:02.000", dataLine("2017-03-16 00:00:02.000")));
        QVERIFY(set->dayLog("2017-03-16") && !set->dayLog("2017-03-16")->getExist());
        QCOMPARE(set->handedOn("2017-03-16"), 1LL);
        QCOMPARE(names(dir), (QStringList{"DataLog20170313.csv", "DataLog20170314.csv",
                                          "DataLog20170315.csv", "DataLog20170316_tmp.csv"}));
    }

    void startUpResumesAtFirstIncompleteDay()
    {
        writeFile(file("DataLog20170313.csv"), "final13");
        writeFile(file("DataLog20170314.csv"), "final14");
        writeFile(file("DataLog20170314_tmp.csv"), "tmp14");
        writeFile(file("DataLog20170315_tmp.csv"), "tmp15");
        writeFile(file(".DataLog20170315_tmp.csv"), "hidden");
        auto set = build("2017-03-13", "2017-03-16");
        QCOMPARE(names(dir), (QStringList{".DataLog20170315_tmp.csv", "DataLog20170313.csv",
                                          "DataLog20170314.csv"}));
        QVERIFY(set->dayLog("2017-03-14")->getExist());
        QCOMPARE(set->getLastWriteKey(), std::string("2017-03-15 00:00:00.000"));
        // Complete before this run: what it holds counts as copied, and a
        // record stamped on it later (the clock was set back) is added to it,
        // with no second title.
        QVERIFY(set->writeData("2017-03-14 12:00:00.000", dataLine("2017-03-14 12:00:00.000")));
        const QByteArray added = readFile(file("DataLog20170314.csv"));
        QVERIFY(added.startsWith("final14"));
        QCOMPARE(added.count(utf16("CSV_TITLE_DATA_LOG_DATE_TIME")), 0);
        QCOMPARE(added.count(utf16("2017-03-14 12:00:00")), 1);
        QVERIFY(set->writeData("2017-03-15 00:00:00.000", dataLine("2017-03-15 00:00:00.000")));
        // The leftover was removed, so the rebuilt file opens with its title line.
        const QByteArray rebuilt = readFile(file("DataLog20170315_tmp.csv"));
        QVERIFY(rebuilt.startsWith(QByteArray("\xFF\xFE") + utf16("CSV_TITLE_DATA_LOG_DATE_TIME")));
        QCOMPARE(rebuilt.count(utf16("CSV_TITLE_DATA_LOG_DATE_TIME")), 1);
        QCOMPARE(readFile(file("DataLog20170314.csv")), added);
    }

    void recordOfCompleteDayIsAddedToItsFile()
    {
        writeFile(file("DataLog20170314.csv"), "final14");
        auto set = build("2017-03-13", "2017-03-15");
        QVERIFY(set->writeData("2017-03-13 08:00:00.000", dataLine("2017-03-13 08:00:00.000")));
        QVERIFY(set->writeData("2017-03-14 08:00:00.000", dataLine("2017-03-14 08:00:00.000")));
        // The 13th was completed by the later record; the 14th's file took it.
        QVERIFY(set->dayLog("2017-03-13")->getExist());
        QCOMPARE(readFile(file("DataLog20170314.csv")).count(utf16("2017-03-14 08:00:00")), 1);
        QCOMPARE(set->getLastWriteKey(), std::string("2017-03-14 08:00:00.000"));
        QVERIFY(set->writeData("2017-03-15 00:00:00.000", dataLine("2017-03-15 00:00:00.000")));
        QVERIFY(QFile::exists(file("DataLog20170315_tmp.csv")));
    }

    void emptyLinesAdvanceAndUnconvertibleRecordsAreSkipped()
    {
        auto set = build("2017-03-13", "2017-03-15");
        // A day without records has no file; completing it changes nothing on disk.
        QVERIFY(set->writeData("2017-03-13 00:00:00.000", ""));
        QVERIFY(set->writeData("2017-03-14 00:00:00.000", ""));
        QVERIFY(set->dayLog("2017-03-13")->getExist());
        QVERIFY(names(dir).isEmpty());
        // A record that does not parse leaves no line, no title, and is not offered again.
        QVERIFY(set->writeData("2017-03-14 09:00:00.000", "2017-03-14 09:00:00.000,broken"));
        QVERIFY(names(dir).isEmpty());
        QCOMPARE(set->getLastWriteKey(), std::string("2017-03-14 09:00:00.000"));
        QVERIFY(debugLogLines().last().contains("record skipped"));
    }

    void unwritableFileKeepsTheRecordForARetry()
    {
        auto set = build("2017-03-14", "2017-03-15");
        QVERIFY(set->writeData("2017-03-14 01:00:00.000", dataLine("2017-03-14 01:00:00.000")));
        // A folder in the file's place makes every append fail.
        QDir().mkpath(file("DataLog20170315_tmp.csv"));
        QVERIFY(!set->writeData("2017-03-15 01:00:00.000", dataLine("2017-03-15 01:00:00.000")));
        QCOMPARE(set->getLastWriteKey(), std::string("2017-03-14 01:00:00.000"));
        QVERIFY(debugLogLines().last().contains("[write] Error! file:"));
        QDir().rmdir(file("DataLog20170315_tmp.csv"));
        QVERIFY(set->writeData("2017-03-15 01:00:00.000", dataLine("2017-03-15 01:00:00.000")));
        const QByteArray bytes = readFile(file("DataLog20170315_tmp.csv"));
        QCOMPARE(bytes.count(utf16("CSV_TITLE_DATA_LOG_DATE_TIME")), 1);
        QCOMPARE(bytes.count(utf16("2017-03-15 01:00:00.000")), 1);
    }

    // After the clock was set back a day's records come out of stamp order:
    // each is written, and the last write key stays the latest.
    void recordsOfTheOpenDayAreWrittenWhateverTheirStamp()
    {
        auto set = build("2017-03-13", "2017-03-14");
        const std::string key = "2017-03-14 10:00:00.250";
        const std::string other = key + ",\"USB2\",1005,1003,600,599,25,312,120,273,100";
        const std::string earlier = "2017-03-14 09:59:10.000";
        QVERIFY(set->writeData(key, dataLine(key)));
        QVERIFY(set->writeData(key, other));
        QVERIFY(set->writeData(earlier, dataLine(earlier)));
        // A record of the day before, which the copy lacks, goes to that
        // day's file, which is then complete.
        QVERIFY(set->writeData("2017-03-13 23:00:00.000", dataLine("2017-03-13 23:00:00.000")));
        QVERIFY(set->dayLog("2017-03-13")->getExist());
        QVERIFY(QFile::exists(file("DataLog20170313.csv")));
        QCOMPARE(set->getLastWriteKey(), key);
        QCOMPARE(set->handedOn("2017-03-14"), 3LL);
        QCOMPARE(set->dayLog("2017-03-14")->getLineCount(), 3LL);
        const QByteArray bytes = readFile(file("DataLog20170314_tmp.csv"));
        QCOMPARE(bytes.count(utf16(QString::fromStdString(key))), 2);
        QCOMPARE(bytes.count(utf16(QString::fromStdString(earlier))), 1);
    }

    // The clock was set back: copies of days after the end date stay in the
    // set, complete with what they hold, also when it moves, and the walk
    // reaches them; one further ahead than a term's length is left alone.
    void copiesAfterTheEndDateStay()
    {
        writeFile(file("DataLog20170316.csv"), "final16");
        writeFile(file("DataLog20170330.csv"), "far ahead");
        auto set = build("2017-03-13", "2017-03-15");
        QVERIFY(set->dayLog("2017-03-16") && set->dayLog("2017-03-16")->getExist());
        QVERIFY(!set->dayLog("2017-03-30"));
        QCOMPARE(set->lastDay(), std::string("2017-03-16"));
        set->moveTo("2017-03-12", "2017-03-14");
        QCOMPARE(set->getEndDate(), std::string("2017-03-14"));
        QVERIFY(set->dayLog("2017-03-12"));
        QVERIFY(set->dayLog("2017-03-16") && set->dayLog("2017-03-16")->getExist());
        QCOMPARE(set->lastDay(), std::string("2017-03-16"));
        set->moveTo("2017-03-14", "2017-03-16");
        QVERIFY(!set->dayLog("2017-03-13"));
        QVERIFY(set->dayLog("2017-03-16")->getExist());
        QCOMPARE(set->lastDay(), std::string("2017-03-16"));
        QCOMPARE(readFile(file("DataLog20170316.csv")), QByteArray("final16"));
        QCOMPARE(readFile(file("DataLog20170330.csv")), QByteArray("far ahead"));
        // Set back further than its term: the walk stops a term past the end.
        set->moveTo("2017-03-08", "2017-03-09");
        QVERIFY(set->dayLog("2017-03-16"));
        QCOMPARE(set->lastDay(), std::string("2017-03-10"));
    }

    void linkOrForeignFileIsNotWritten()
    {
        const QString target = root() + "/elsewhere.csv";
        writeFile(target, "kept");
        QVERIFY(QFile::link(target, file("DataLog20170314_tmp.csv")));
        auto set = build("2017-03-14", "2017-03-14");
        // Building the set removes what an earlier run left; plant it again.
        QVERIFY(QFile::link(target, file("DataLog20170314_tmp.csv")));
        QVERIFY(!set->writeData("2017-03-14 01:00:00.000", dataLine("2017-03-14 01:00:00.000")));
        QVERIFY(set->lastWriteFailed());
        QCOMPARE(readFile(target), QByteArray("kept"));
        QFile::remove(file("DataLog20170314_tmp.csv"));

        // A file another user made is refused too.
        writeFile(file("DataLog20170314_tmp.csv"), "");
        QCOMPARE(
            ::chown(QFile::encodeName(file("DataLog20170314_tmp.csv")).constData(), 65534, 65534),
            0);
        QVERIFY(!set->writeData("2017-03-14 01:00:00.000", dataLine("2017-03-14 01:00:00.000")));
        QCOMPARE(QFileInfo(file("DataLog20170314_tmp.csv")).size(), 0);
    }

    void foreignFolderIsMovedAside()
    {
        // The event log's folders lie in the world-writable log directory.
        const QString base =
            QString::fromStdString(CommonDirUtils::instance()->getLogDir()) + "/TempEventLog";
        QDir(base).removeRecursively();
        QVERIFY(QDir().mkpath(base + "/CSV"));
        writeFile(base + "/CSV/planted.csv", "x");
        QCOMPARE(::chown(QFile::encodeName(base).constData(), 65534, 65534), 0);
        const QString folder = QString::fromStdString(OutputLogPaths::getCsvEventLogFilePath());
        QCOMPARE(folder, base + "/CSV");
        QCOMPARE(QFileInfo(base).ownerId(), ::geteuid());
        QVERIFY(!QFileInfo::exists(folder + "/planted.csv"));
        const QStringList aside =
            QDir(QFileInfo(base).absolutePath()).entryList({"TempEventLog.foreign-*"}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
    }

    void shortWriteLeavesWholeLines()
    {
        auto set = build("2017-03-14", "2017-03-14");
        QVERIFY(set->writeData("2017-03-14 01:00:00.000", dataLine("2017-03-14 01:00:00.000")));
        const qint64 size = QFileInfo(file("DataLog20170314_tmp.csv")).size();
        // A file size limit just past the first line stands in for a full disk.
        struct rlimit previous;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = previous;
        limit.rlim_cur = rlim_t(size + 20);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        const bool written =
            set->writeData("2017-03-14 02:00:00.000", dataLine("2017-03-14 02:00:00.000"));
        ::setrlimit(RLIMIT_FSIZE, &previous);
        QVERIFY(!written);
        QCOMPARE(QFileInfo(file("DataLog20170314_tmp.csv")).size(), size);
        QVERIFY(set->writeData("2017-03-14 02:00:00.000", dataLine("2017-03-14 02:00:00.000")));
        QCOMPARE(readFile(file("DataLog20170314_tmp.csv")).count(utf16("02:00:00.000")), 1);
    }

    void outputDataCopiesUnderFinalNames()
    {
        auto set = build("2017-03-13", "2017-03-15");
        set->writeData("2017-03-13 01:00:00.000", dataLine("2017-03-13 01:00:00.000"));
        set->writeData("2017-03-15 01:00:00.000", dataLine("2017-03-15 01:00:00.000"));
        const QString staging = root() + "/staging";
        QDir(staging).removeRecursively();
        QDir().mkpath(staging);
        QVERIFY(set->outputData(str(staging)));
        QCOMPARE(names(staging), (QStringList{"DataLog20170313.csv", "DataLog20170315.csv"}));
        QCOMPARE(readFile(staging + "/DataLog20170315.csv"),
                 readFile(file("DataLog20170315_tmp.csv")));

        // A copy never overwrites: the first day fails and no later day is copied.
        QFile::remove(staging + "/DataLog20170315.csv");
        QVERIFY(!set->outputData(str(staging)));
        QCOMPARE(names(staging), QStringList{"DataLog20170313.csv"});
        QVERIFY(debugLogLines().last().contains("[copy] Error! src:" + dir +
                                                "/DataLog20170313.csv copy:" + staging));
    }

    // The copy runs on another thread from a list taken earlier; a day
    // completed in between has been renamed and must still be copied.
    void copyPlanFollowsADayCompletedSinceItWasTaken()
    {
        auto set = build("2017-03-14", "2017-03-15");
        set->writeData("2017-03-15 01:00:00.000", dataLine("2017-03-15 01:00:00.000"));
        const std::vector<OutputLogCollector::DayCopy> plan = set->copyPlan();
        set->closeData("2017-03-15 01:00:00.000");
        QVERIFY(!QFile::exists(file("DataLog20170315_tmp.csv")));
        const QString staging = root() + "/staging";
        QDir(staging).removeRecursively();
        QDir().mkpath(staging);
        QVERIFY(OutputLogCollector::copyDays(plan, str(staging)));
        QCOMPARE(names(staging), QStringList{"DataLog20170315.csv"});
        QCOMPARE(readFile(staging + "/DataLog20170315.csv"), readFile(file("DataLog20170315.csv")));
        QVERIFY(readFile(staging + "/DataLog20170315.csv").contains(utf16("01:00:00.000")));
    }

    void eventDayFileHoldsNeutralisedText()
    {
        const QString eventDir = QString::fromStdString(OutputLogPaths::getCsvEventLogFilePath());
        QDir(eventDir).removeRecursively();
        QDir().mkpath(eventDir);
        OutputCSVEventLogCollector set(str(eventDir) + "/EventLog", "2017-03-14", "2017-03-14");
        // A tab and a line feed of the detail would split the fields or forge a row.
        QVERIFY(set.writeData("2017-03-14 10:15:00.250",
                              "2017-03-14 10:15:00.250,1003,\"a\\tb\\nfake\\r\""));
        QCOMPARE(readFile(eventDir + "/EventLog20170314_tmp.csv"),
                 QByteArray("\xFF\xFE") +
                     utf16("CSV_TITLE_EVENT_LOG_DATE_TIME\tCSV_TITLE_EVENT_LOG_CONTENT\n"
                           "2017-03-14 10:15:00.250\tEVT_MSG_1003a b fake \n"));
    }
};

QTEST_GUILESS_MAIN(TestOutputLogCollector)
#include "tst_outputlogcollector.moc"
