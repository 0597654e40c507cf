/*
 * Checks how the limits of a UPS model are chosen from a text table of voltage, frequency and
 * battery rows. A small table is written to a temporary directory and set before the first test,
 * as the tests share it. They script a fake cache gate with capability words and replies, let a
 * builder create the function sets for the model, and compare the structure filled by
 * GetUPSStatusRange(). The modes that select a row come from the scripted replies, or are handed
 * in, and then the gate must not be asked.
 */
#include "CFSDefine.h"
#include "CFunctionSet.h"
#include "CGenModelBuilder.h"
#include "CGenericUPSModel.h"
#include "FakeCacheGate.h"
#include "StatusRangeTables.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kups;

namespace {
// Marks a value that is not available. A "*" cell in the table and a "*" in the expected strings
// both become this number, so an empty cell and a missing row compare alike.
const uint NA = 0x7FFFFFFF;

// A "Q1" reply with the output voltage, the input frequency and the on-battery flag.
QString q1(const QString &outputVoltage, const QString &inputFrequency, char acFail)
{
    // The padding keeps the columns of the reply fixed: "24.3" becomes "024.3". The flag is the
    // first of the eight status characters.
    return "(100.0 100.0 " + outputVoltage.rightJustified(5, '0') + " 025 " +
           inputFrequency.rightJustified(4, '0') + " 13.6 30.0 " + acFail + "0000000";
}

// A word holds four groups of eight bits, counted from 1, with bit 7 leftmost, so "1.7" is the
// first character. In these constants the number after the star is the count of ones.
const char ALL_READABLE_CF[] = "10100000 00000000 00100000 00000000 *03"; // 1.7, 3.5
const char CF3_4_0[] = "00000000 00000000 00000000 00000001 *01";
const char CF4[] = "00010000 00000000 00000000 00000001 *02"; // 1.4, 4.0
const char CF5[] = "00010110 00000000 00000000 00000000 *03"; // 1.1, 1.2, 1.4
// CF5 without bit 1.4. That makes the voltage setting unreadable, and the model has to fall back
// on the voltage in the status.
const char CF5_NO_OUT[] = "00000110 00000000 00000000 00000000 *02";
} // namespace

class TestStatusRange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { setStatusRangeFile(""); }
    void ranges_data();
    void ranges();
    void givenModesReadNothing();
    void rowsOfTheFile();

private:
    QTemporaryDir m_dir;
};

void TestStatusRange::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile file(m_dir.filePath("ranges.conf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // V and F rows hold a model pattern, a mode key and the values. In V rows the key is the
    // sensitivity, and the last two values are tolerances used on battery. In F rows the tests
    // reach key 0 on mains with "Fs ?" 0, key 1 on battery with 0, and key 16 on mains with 1.
    file.write("# test ranges\n"
               "NAME\tLINE100\n"
               "V\tLINE100\t*\t750\t*\t1000\t*\t1460\t980\t1000\t1020\t20\t20\n"
               "V\t^SENS\t1\t850\t910\t1000\t1090\t1220\t900\t1000\t1140\t60\t60\n"
               "V\t^SENS\t1\t2\n" // wrong count: skipped
               "V\t^SENS\t2\t800\t900\t1000\t1090\t1220\t840\t1000\t1140\t60\t60\n"
               "V\t^SENS\t3\t850\t950\t1000\t1070\t1170\t900\t1000\t1100\t60\t60\n"
               "V\t^DC24\t1\t210\t*\t240\t*\t270\t210\t240\t270\t50\t50\n"
               "F\t^SENS|LINE100\t0\t455\t500\t555\t455\t500\t555\t110\t125\n"
               "F\t^SENS\t0\t545\t600\t655\t545\t600\t655\t110\t125\n"
               "F\t^SENS|LINE100\t1\t455\t500\t555\t499\t500\t501\t115\t135\n"
               "F\t^SENS\t16\t390\t500\t710\t499\t500\t501\t110\t125\n"
               "F\t^DC24\t*\t*\t*\t*\t*\t*\t*\t110\t115\n"
               "B\t^SENS\t*\t*\t326\t288\t360\t435\t450\n"
               "B\t^DC24\t*\t1050\t132\t120\t144\t201\t555\n");
    // The text must be on disk before the path is handed over, or the table could be read
    // incomplete.
    file.close();
    setStatusRangeFile(m_dir.filePath("ranges.conf").toStdString());
    CFSDefine();
}

void TestStatusRange::rowsOfTheFile()
{
    const StatusRangeTables &t = statusRangeTables();
    // Six V lines were written; the one with the wrong number of values is dropped.
    QCOMPARE(t.voltage.size(), size_t(5));
    QCOMPARE(t.frequency.size(), size_t(5));
    QCOMPARE(t.battery.size(), size_t(2));
    QCOMPARE(t.fullNameModel, std::string("LINE100"));
    QCOMPARE(t.voltage[0].inputLowWarning, uint32_t(NA));
}

void TestStatusRange::ranges_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QString>("expected"); // "field=value,..." ("*" for not available)

    // Commands and replies alternate, so a list needs an even length.
    const QStringList sens1 = {"Ss ?", "1", "Fs ?", "0", "Out ?", "100"};
    QTest::newRow("49.9 Hz is nominal 50")
        << "SENS-1" << (sens1 + QStringList{"Lf ?", "49.9", "Q1", q1("100.0", "49.9", '0')})
        << "0=850,1=910,2=1000,3=1090,4=1220,5=900,6=1000,7=1140,8=455,12=500,14=110,15=125,"
           "16=*,17=*,18=288,19=360,20=435,21=450,22=1,23=0,24=0";
    QTest::newRow("59.9 Hz is nominal 60")
        << "SENS-1" << (sens1 + QStringList{"Lf ?", "59.9", "Q1", q1("100.0", "59.9", '0')})
        << "8=545,9=600,12=600";
    // The dashes mean no reading, so the nominal 50 Hz comes from the 50.1 Hz input in Q1.
    QTest::newRow("input frequency when output has none")
        << "SENS-1" << (sens1 + QStringList{"Lf ?", "--.-", "Q1", q1("100.0", "50.1", '0')})
        << "8=455,12=500";
    // The flag changes two choices. The output limits become 1000 - 60 = 940 and 1000 + 60 = 1060
    // instead of the row's 900 and 1140, and the frequency row with key 1 supplies 499 and 135.
    QTest::newRow("on battery: tolerances and key 1")
        << "SENS-1" << (sens1 + QStringList{"Lf ?", "50.0", "Q1", q1("100.0", "00.0", '1')})
        << "0=850,5=940,6=1000,7=1060,11=499,15=135,24=1";
    QTest::newRow("sensitivity 3")
        << "SENS-1" << QStringList{"Ss ?", "3",    "Fs ?", "1",  "Out ?",
                                   "100",  "Lf ?", "50.0", "Q1", q1("100.0", "50.0", '0')}
        << "0=850,1=950,7=1100,22=3,23=1,8=390,12=500";
    // The NAME model gets 2000 in field 2, twice its 100 V setting, while field 6 stays 1000. Its
    // V row matches sensitivity 1 through the wildcard key; no B row matches, so the battery
    // fields are not available.
    QTest::newRow("special full-name line")
        << "LINE100" << (sens1 + QStringList{"Lf ?", "50.0", "Q1", q1("100.0", "50.0", '1')})
        << "0=750,1=*,2=2000,5=980,6=1000,7=1020,16=*,18=*";
    // Without a row the limits are missing, but the modes are still reported, and field 2 is the
    // 230 V setting in tenths.
    QTest::newRow("no row for the name")
        << "OTHER" << QStringList{"Ss ?", "2",    "Fs ?", "1",  "Out ?",
                                  "230",  "Lf ?", "50.0", "Q1", q1("230.0", "50.0", '0')}
        << "0=*,1=*,2=2300,5=*,6=*,8=*,12=*,14=*,16=*,21=*,22=2,23=1,24=0";
}

void TestStatusRange::ranges()
{
    QFETCH(QString, model);
    QFETCH(QStringList, replies);
    QFETCH(QString, expected);

    CGenericUPSModel ups(model.toUtf8().constData());
    auto *gate = new FakeCacheGate();
    ups.setCacheGate(gate);
    gate->cached["CF"] = ALL_READABLE_CF;
    gate->cached["CF3"] = CF3_4_0;
    gate->cached["CF4"] = CF4;
    gate->cached["CF5"] = CF5;
    for (int i = 0; i + 1 < replies.size(); i += 2)
        gate->cached[replies[i].toStdString()] = replies[i + 1].toStdString();
    CGenModelBuilder builder;
    CFSDefine::enumFSDEF(&builder);
    for (const char *key :
         {"UPS_STATUS_ACFAIL", "UPS_STATUS_OUTPUT_FREQUENCY", "UPS_STATUS_INPUT_FREQUENCY",
          "FREQUENCY_SYNC", "INPUT_SENSITIVITY", "OUTPUT_VOLTAGE", "UPS_STATUS_OUTPUT_VOLTAGE"})
        ups.UpdateFS(key, builder.createFS(&ups, key));

    UPS_STATUS_RANGE_SET range;
    // A field left unfilled shows up as 0xABABABAB, which no row expects; zeros would hide it
    // where 0 is expected.
    memset(&range, 0xAB, sizeof range);
    ups.GetUPSStatusRange(&range, nullptr);
    // Views the structure as consecutive 32-bit fields, so that a test row can name a field by
    // number. Inserting a field shifts the numbers used in ranges_data().
    const uint32_t *field = reinterpret_cast<const uint32_t *>(&range);
    for (const QString &item : expected.split(',')) {
        const QStringList kv = item.split('=');
        const int index = kv[0].toInt();
        const uint value = kv[1] == "*" ? NA : kv[1].toUInt();
        QVERIFY2(
            field[index] == value,
            qPrintable(QString("field %1 is %2, not %3").arg(index).arg(field[index]).arg(value)));
    }
}

void TestStatusRange::givenModesReadNothing()
{
    // Voltage read from the status when the setting cannot be read; given modes read nothing.
    struct Case
    {
        const char *status;
        uint voltage;
    };
    // The status voltage is brought to a nominal one in tenths: 204.9 V gives 2080, 24.3 V gives
    // 240. Of the three, 240 alone has a V row for this model, so the others get no lower limit.
    for (const Case &c : {Case{"204.9", 2080}, Case{"101.5", 1000}, Case{"024.3", 240}}) {
        CGenericUPSModel ups("DC24-1");
        auto *gate = new FakeCacheGate();
        ups.setCacheGate(gate);
        gate->cached["CF"] = ALL_READABLE_CF;
        gate->cached["CF3"] = CF3_4_0;
        gate->cached["CF4"] = CF4;
        gate->cached["CF5"] = CF5_NO_OUT;
        gate->cached["Q1"] = q1(c.status, "50.0", '0').toStdString();
        gate->cached["Lf ?"] = "50.0";
        gate->cached["Ss ?"] = "1";
        CGenModelBuilder builder;
        CFSDefine::enumFSDEF(&builder);
        for (const char *key : {"UPS_STATUS_ACFAIL", "UPS_STATUS_OUTPUT_FREQUENCY",
                                "INPUT_SENSITIVITY", "OUTPUT_VOLTAGE", "UPS_STATUS_OUTPUT_VOLTAGE"})
            ups.UpdateFS(key, builder.createFS(&ups, key));
        UPS_STATUS_RANGE_SET range;
        ups.GetUPSStatusRange(&range, nullptr);
        QCOMPARE(range.inputVoltage, uint32_t(c.voltage));
        QCOMPARE(range.inputVoltageLowError, uint32_t(c.voltage == 240 ? 210 : NA));

        // Forgets the questions asked so far, so that the check below speaks for the second call
        // alone.
        gate->asked.clear();
        // The given voltage 1000 takes the place of the one in the status, and sensitivity 2 that
        // of the scripted 1.
        const UPS_STATUS_RANGE_CONF conf{NA, 0, 1000, 612, 2, 0};
        ups.GetUPSStatusRange(&range, &conf);
        QVERIFY(gate->asked.empty());
        QCOMPARE(range.outputFrequency, uint32_t(NA)); // 612 is used as 600: no 60 Hz row here
        QCOMPARE(range.loadWarning, uint32_t(110));    // the wildcard row
        QCOMPARE(range.inputSensitivityMode, 2u);
        QCOMPARE(range.inputVoltage, 1000u);
    }
}

QTEST_GUILESS_MAIN(TestStatusRange)
#include "tst_statusrange.moc"
