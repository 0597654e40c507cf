/*
 * Checks how GetUPSStatus() condenses several raw replies into one UPS status and one battery
 * status number, and what a closed connection looks like to the caller. Each data row supplies the
 * Q1 flags and output voltage, the battery level, the V3 bits and, where needed, a life counter.
 * Rows that set more than one condition fix which of them wins.
 */
#include "CLibClientDirect.h"
#include "ScriptedUps.h"

#include <QtTest>

using namespace kups;
using namespace scripted;

// Status and battery derivation, each row on a fresh connection so no reply
// lingers in the response cache.
class TestLibStatus : public QObject
{
    Q_OBJECT

private slots:
    void statusDerivation_data();
    void statusDerivation();
    void statusReportsALostConnection();
};

void TestLibStatus::statusDerivation_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("v3");
    QTest::addColumn<QString>("lifeCounter");
    QTest::addColumn<uint>("ups");
    QTest::addColumn<uint>("battery");

    const QString none = QString::fromStdString(bitsSet());
    const QString overCharge = QString::fromStdString(bitsSet({{1, 4}}));
    QTest::newRow("on line, full") << "00000000"
                                   << "100.0"
                                   << "100" << none << "" << 0u << 0u;

    QTest::newRow("AC fail, level 80") << "10000000"
                                       << "100.0"
                                       << "80" << none << "" << 3u << 1u;
    QTest::newRow("output off") << "00000000"
                                << "000.0"
                                << "100" << none << "" << 8u << 0u;
    // A zero output voltage alone gives 8. With the shutdown flag set as well the status is 6, so
    // shutting down outranks output off.
    QTest::newRow("output off, shutting down") << "00000010"
                                               << "000.0"
                                               << "100" << none << "" << 6u << 0u;
    QTest::newRow("bypass") << "00100000"
                            << "100.0"
                            << "100" << none << "" << 4u << 0u;
    QTest::newRow("battery low alone") << "01000000"
                                       << "100.0"
                                       << "100" << none << "" << 0u << 7u;
    QTest::newRow("weak battery alone") << "00000001"
                                        << "100.0"
                                        << "100" << none << "" << 0u << 4u;
    // 023016 reaches the limit and gives battery status 3, even though level 80 would also count
    // as charging. One less, 023015 in the next row, falls through to charging, 2.
    QTest::newRow("life counter at limit") << "00000000"
                                           << "100.0"
                                           << "80" << none << "023016" << 0u << 3u;
    // Level 99 is the highest that still counts as charging.
    QTest::newRow("life counter below limit, level 99") << "00000000"
                                                        << "100.0"
                                                        << "99" << none << "023015" << 0u << 2u;
    // The over-charge bit gives UPS status 4, the same number as bypass. For the battery this row
    // and the next show the ranking: low (7) before over-charged (5) before weak (4).
    QTest::newRow("weak and over-charged") << "00000001"
                                           << "100.0"
                                           << "100" << overCharge << "" << 4u << 5u;
    QTest::newRow("low and over-charged") << "01000000"
                                          << "100.0"
                                          << "100" << overCharge << "" << 4u << 7u;
}

void TestLibStatus::statusDerivation()
{
    QFETCH(QString, flags);
    QFETCH(QString, output);
    QFETCH(QString, level);
    QFETCH(QString, v3);
    QFETCH(QString, lifeCounter);
    QFETCH(uint, ups);
    QFETCH(uint, battery);

    FakeConnection *conn = scriptedUps();
    conn->script("Q1", q1(flags.toStdString(), output.toStdString()));
    conn->script("Bl ?", level.toStdString());
    conn->script("V3", v3.toStdString());
    // The counter text and V4 bit 1,6 belong together and are scripted only for rows that have a
    // counter; the others keep what scriptedUps() provides.
    if (!lifeCounter.isEmpty()) {
        conn->script("V4", bitsSet({{1, 6}}));
        conn->script("YBR", lifeCounter.toStdString());
    }
    CLibClientDirect client;
    client.SetConnection(conn);

    UPS_STATUS_SET status;
    QCOMPARE(codeOf([&] { client.GetUPSStatus(&status); }), UT_SUCCESS);
    QCOMPARE(status.upsStatus, ups);
    QCOMPARE(status.batteryStatus, battery);
    // q1() is given only the flags and the output voltage, so input voltage and load are the same
    // for every row. Voltages come in tenths: an output of "100.0" must read as 1000.
    QCOMPARE(status.inputVoltage, 1000u);
    QCOMPARE(status.load, 25u);
    QCOMPARE(status.outputVoltage, static_cast<uint>(output.toDouble() * 10));
}

void TestLibStatus::statusReportsALostConnection()
{
    FakeConnection *conn = scriptedUps();
    CLibClientDirect client;
    client.SetConnection(conn);
    UPS_STATUS_SET status;
    // The open connection gives 0 first, so the 9 below can only come from closing it, and replies
    // already fetched must not hide the loss.
    QCOMPARE(codeOf([&] { client.GetUPSStatus(&status); }), UT_SUCCESS);
    QCOMPARE(status.upsStatus, 0u);

    conn->setOpen(false);
    // For the status queries a lost connection is a result, not an error: they succeed and report
    // it as status 9 and as bit 0x1 of the abnormal flag. The control call further down fails with
    // a code instead.
    QCOMPARE(codeOf([&] { client.GetUPSStatus(&status); }), UT_SUCCESS);
    QCOMPARE(status.upsStatus, 9u);
    UPS_ABNORMAL_STATUS_SET abnormal;
    QCOMPARE(codeOf([&] { client.GetUPSAbnormalStatus(&abnormal); }), UT_SUCCESS);
    QVERIFY(abnormal.flag & 0x1);
    // Control calls on a closed transport queue nothing.
    QCOMPARE(codeOf([&] { client.Shutdown(UPS_SHUTDOWN_UNTIL_RECOVER, 60, 0); }),
             UT_ERR_NOT_CONNECTED);
    QCOMPARE(conn->sends("S01"), 0);
}

QTEST_GUILESS_MAIN(TestLibStatus)
#include "tst_libstatus.moc"
