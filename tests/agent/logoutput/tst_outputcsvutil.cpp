/*
 * Turns small tables of strings into CSV files and compares the bytes written with bytes spelled
 * out in the data rows. A case hands a path and a table to set(), which judges the table and keeps
 * it, and exec() then writes what has been gathered. The smaller cases pin down how a path gets
 * its extension and which tables are refused.
 */
#include "LogOutputFixture.h"
#include "OutputCSVUtil.h"

using namespace LogOutputFixture;

namespace {
const QByteArray kBom("\xEF\xBB\xBF");
}

class TestOutputCSVUtil : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useRoot(); }

    // An extension counts in any mix of cases and is kept as typed; a different one is not
    // replaced but followed by ".csv". The name "sv" is shorter than the four characters looked
    // for, so it covers a comparison reaching back past the start.
    void extension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower") << "/x/a.csv"
                               << "/x/a.csv";
        QTest::newRow("upper") << "/x/a.CSV"
                               << "/x/a.CSV";
        QTest::newRow("mixed") << "/x/a.cSv"
                               << "/x/a.cSv";
        QTest::newRow("none") << "/x/a"
                              << "/x/a.csv";
        QTest::newRow("other") << "/x/a.txt"
                               << "/x/a.txt.csv";
        QTest::newRow("short") << "sv"
                               << "sv.csv";
    }
    void extension()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(OutputCSVUtil().convToFilenameWithCSVExtension(name), expected);
    }

    void setChecksTheTable()
    {
        OutputCSVUtil util;
        QVERIFY(!util.set(root() + "/first", {}, OutputCSVUtil::CSV_OUTPUT_ROWS));
        QCOMPARE(util.outputPath(), root() + "/first.csv"); // updated all the same
        // Rows of unequal length, 3 and 4 fields here, are refused.
        QVERIFY(!util.set(root() + "/t", {{"1", "2", "3"}, {"1", "2", "3", "4"}},
                          OutputCSVUtil::CSV_OUTPUT_ROWS));
        QVERIFY(util.set(root() + "/t", {{"1", "2", "3"}}, OutputCSVUtil::CSV_OUTPUT_ROWS));
        QCOMPARE(util.getDataValueMaxCount({{"1"}, {"1", "2", "3"}}), 3);
        QCOMPARE(util.getDataValueMaxCount({}), 0);
    }

    void writes_data()
    {
        QTest::addColumn<QList<QStringList>>("first");
        QTest::addColumn<QList<QStringList>>("second");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        const QList<QStringList> none;
        QTest::newRow("rows, quoting")
            << QList<QStringList>{{"a\"b", "", "c,d\ne"}, {QString::fromUtf8("日時"), "x", "y"}}
            << none << 1
            << kBom + "\"a\"\"b\",\"\",\"c,d\ne\"\n\"" + QString::fromUtf8("日時").toUtf8() +
                   "\",\"x\",\"y\"\n";
        // An inner list is a column here, so line n takes the nth value of each: two lists of
        // three values give three lines of two fields.
        QTest::newRow("columns") << QList<QStringList>{{"1", "2", "3"}, {"a", "b", "c"}} << none
                                 << 0 << kBom + "\"1\",\"a\"\n\"2\",\"b\"\n\"3\",\"c\"\n";
        QTest::newRow("other type is rows")
            << QList<QStringList>{{"1", "2"}} << none << 7 << kBom + "\"1\",\"2\"\n";
        // Two rows without fields still give two line ends after the mark, whereas one column
        // without values gives no line and a file of zero bytes.
        QTest::newRow("empty rows") << QList<QStringList>{{}, {}} << none << 1 << kBom + "\n\n";
        QTest::newRow("empty columns, no mark")
            << QList<QStringList>{{}} << none << 0 << QByteArray();
        QTest::newRow("second set goes first")
            << QList<QStringList>{{"old"}} << QList<QStringList>{{"new1"}, {"new2"}} << 1
            << kBom + "\"new1\"\n\"new2\"\n\"old\"\n";
    }
    void writes()
    {
        QFETCH(QList<QStringList>, first);
        QFETCH(QList<QStringList>, second);
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        // The folder chain does not exist yet, and an older, longer file is there.
        const QString path = root() + "/exports/" + QTest::currentDataTag() + "/log.csv";
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        OutputCSVUtil util;
        QVERIFY(util.set(path, first, OutputCSVUtil::CSV_OUTPUT_TYPE(type)));
        if (!second.isEmpty())
            QVERIFY(util.set(path, second, OutputCSVUtil::CSV_OUTPUT_TYPE(type)));
        QVERIFY(util.exec());
        // A rewrite that did not truncate would leave z's at the end. The second exec() also shows
        // that the table outlives the first one and is not written twice.
        writeFile(path, QByteArray(4096, 'z'));
        QVERIFY(util.exec());
        QCOMPARE(readFile(path), bytes);
        // The mask drops the owner bits 0x7000, which Qt reports apart from the user bits, and
        // leaves the equivalent of mode 755.
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).permissions() & 0x0777,
                 QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser |
                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                     QFileDevice::ExeOther);
    }

    void unwritablePathFails()
    {
        OutputCSVUtil util;
        // A directory occupies the name. The table itself is acceptable, so the failure shows at
        // exec() and not at set().
        QDir().mkpath(root() + "/isdir.csv");
        QVERIFY(util.set(root() + "/isdir.csv", {{"1"}}, OutputCSVUtil::CSV_OUTPUT_ROWS));
        QVERIFY(!util.exec());
    }
};

QTEST_GUILESS_MAIN(TestOutputCSVUtil)
#include "tst_outputcsvutil.moc"
