/*
 * Drives CLibClientDirect against a scripted connection and checks which command text goes out and
 * which UT_ code comes back. The tests script a reply per command, make the call inside codeOf()
 * and compare the code, often together with the number of sends. The control tables share the
 * connection and client made in initTestCase() and therefore compare send counts before and after
 * a call. The status, property and capability tests build their own pair and script it before
 * handing the connection to the client.
 */
#include "CLibClientDirect.h"
#include "ScriptedUps.h"
#include "UPSLibException.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

using namespace kups;
using namespace scripted;

class TestLibClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shutdownOrders_data();
    void shutdownOrders();
    void ordersTheModelCannotWriteAreRefused();
    void outletTypes_data();
    void outletTypes();
    void rawCommandLength();
    void refusedWriteKeepsTheConnection();
    void extraStatusLoadText_data();
    void extraStatusLoadText();
    void propertyOfUnreadableKey();
    void propertyWriteRefusedByTheUps();

private:
    // One connection for the control tables: writes leave nothing behind in the cache.
    FakeConnection *m_conn = nullptr;
    std::unique_ptr<CLibClientDirect> m_client;
};

void TestLibClient::initTestCase()
{
    m_conn = scriptedUps();
    // Covers the commands that the success rows of the shutdown and outlet tables expect, so a new
    // success row needs its command added here. Tests that use the shared connection for other
    // commands script those themselves.
    for (const char *c : {"Oan", "Oaf", "Obn", "Obf", "Ocn", "Ocf", "C", "S.2", "S.9", "S01", "S02",
                          "S30", "Scr02", "Sf02", "S10R00005", "S.5R99999", "OBS01", "OCS01"})
        m_conn->script(c, "OK");
    m_client = std::make_unique<CLibClientDirect>();
    m_client->SetConnection(m_conn);
}

void TestLibClient::cleanupTestCase()
{
    m_client.reset();
}

void TestLibClient::shutdownOrders_data()
{
    // An empty command marks a row that must be refused; for it shutdownOrders() compares the code
    // alone.
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("delay");
    QTest::addColumn<uint>("restart");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");

    // The delay comes in seconds and goes out in minutes, with 12 to 1800 s accepted. Up to 54 s
    // it is sent in tenths, so 12 / 60 gives S.2 and 54 / 60 gives S.9. From 55 s on it is whole
    // minutes rounded up, so 55 gives S01 and 61 gives S02.
    QTest::newRow("11 s") << 1 << 11u << 0u << "" << UT_ERR_PARAMETER;
    QTest::newRow("12 s") << 1 << 12u << 0u << "S.2" << UT_SUCCESS;
    QTest::newRow("54 s") << 1 << 54u << 0u << "S.9" << UT_SUCCESS;
    QTest::newRow("55 s") << 1 << 55u << 0u << "S01" << UT_SUCCESS;
    QTest::newRow("61 s") << 1 << 61u << 0u << "S02" << UT_SUCCESS;
    QTest::newRow("1800 s") << 1 << 1800u << 0u << "S30" << UT_SUCCESS;
    QTest::newRow("1801 s") << 1 << 1801u << 0u << "" << UT_ERR_PARAMETER;
    // The cancel order carries no delay, so a 0 that lies below the 12 s minimum is accepted here.
    QTest::newRow("cancel, no delay") << 0 << 0u << 0u << "C" << UT_SUCCESS;
    QTest::newRow("one-time fail") << 2 << 120u << 0u << "Scr02" << UT_SUCCESS;
    QTest::newRow("no restart") << 3 << 120u << 0u << "Sf02" << UT_SUCCESS;
    // The restart value follows the R, padded to five digits: 5 becomes R00005, and 99999 is the
    // largest that fits. 0 and 100000 are refused. The delay in front keeps the form of the plain
    // order, so 30 s is S.5 and 600 s is S10.
    QTest::newRow("restart 5") << 4 << 600u << 5u << "S10R00005" << UT_SUCCESS;
    QTest::newRow("restart 99999") << 4 << 30u << 99999u << "S.5R99999" << UT_SUCCESS;
    QTest::newRow("restart 0") << 4 << 600u << 0u << "" << UT_ERR_PARAMETER;
    QTest::newRow("restart 100000") << 4 << 600u << 100000u << "" << UT_ERR_PARAMETER;
    QTest::newRow("outlet B") << 5 << 60u << 0u << "OBS01" << UT_SUCCESS;
    QTest::newRow("outlet C") << 6 << 60u << 0u << "OCS01" << UT_SUCCESS;
    QTest::newRow("type 7") << 7 << 60u << 0u << "" << UT_ERR_PARAMETER;
}

void TestLibClient::shutdownOrders()
{
    QFETCH(int, type);
    QFETCH(uint, delay);
    QFETCH(uint, restart);
    QFETCH(QString, command);
    QFETCH(int, code);

    // The shared connection goes on counting from row to row, so only the difference shows that
    // this call sent the command, and sent it once.
    const int before = command.isEmpty() ? 0 : m_conn->sends(command.toStdString());
    // The cast lets a row pass a number that no order uses, such as 7.
    QCOMPARE(
        codeOf([&] { m_client->Shutdown(static_cast<UPS_SHUTDOWN_TYPE>(type), delay, restart); }),
        code);
    if (!command.isEmpty())
        QCOMPARE(m_conn->sends(command.toStdString()), before + 1);
}

void TestLibClient::ordersTheModelCannotWriteAreRefused()
{
    // Capability bits cleared: the shutdown (CF 1,1) and the function test (CF 1,5).
    FakeConnection *conn = scriptedUps();
    // The other capability bits stay set, so the refusals can only come from these two. S01 and T
    // are scripted with OK so that a command that did go out would succeed and be counted.
    conn->script("CF", allBitsExcept({{1, 1}, {1, 5}}));
    conn->script("S01", "OK");
    conn->script("T", "OK");
    CLibClientDirect client;
    client.SetConnection(conn);
    QCOMPARE(codeOf([&] { client.Shutdown(UPS_SHUTDOWN_UNTIL_RECOVER, 60, 0); }), UT_ERR_PARAMETER);
    QCOMPARE(codeOf([&] { client.Test(UPS_TEST_FUNCTION, ""); }), UT_ERR_PARAMETER);
    QCOMPARE(conn->sends("S01"), 0);
    QCOMPARE(conn->sends("T"), 0);
}

void TestLibClient::outletTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("command");

    // 1, 2 and 4 pick outlet A, B or C, and adding 16 turns stop into start: 18 is 16 + 2 and
    // gives Obn. Values with no outlet (0, 16), with two at once (3, 19, 21) or with a further bit
    // (33) are refused.
    QTest::newRow("A stop") << 1 << "Oaf";
    QTest::newRow("A start") << 17 << "Oan";
    QTest::newRow("B stop") << 2 << "Obf";
    QTest::newRow("B start") << 18 << "Obn";
    QTest::newRow("C stop") << 4 << "Ocf";
    QTest::newRow("C start") << 20 << "Ocn";
    QTest::newRow("0") << 0 << "";
    QTest::newRow("3") << 3 << "";
    QTest::newRow("16") << 16 << "";
    QTest::newRow("19") << 19 << "";
    QTest::newRow("21") << 21 << "";
    QTest::newRow("33") << 33 << "";
}

void TestLibClient::outletTypes()
{
    QFETCH(int, type);
    QFETCH(QString, command);

    // Sums all six outlet commands, so an order to the wrong outlet or in the wrong direction is
    // noticed as well.
    const auto sentCount = [&] {
        int sent = 0;
        for (const char *c : {"Oan", "Oaf", "Obn", "Obf", "Ocn", "Ocf"})
            sent += m_conn->sends(c);
        return sent;
    };
    const int before = sentCount();
    const int beforeThis = command.isEmpty() ? 0 : m_conn->sends(command.toStdString());
    const int code =
        codeOf([&] { m_client->ControlOutlet(static_cast<CONTROL_OUTLET_TYPE>(type)); });
    if (command.isEmpty()) {
        QCOMPARE(code, UT_ERR_PARAMETER);
        QCOMPARE(sentCount(), before);
    } else {
        QCOMPARE(code, UT_SUCCESS);
        // The two differences together mean that exactly one outlet order went out and that it was
        // the expected one.
        QCOMPARE(m_conn->sends(command.toStdString()), beforeThis + 1);
        QCOMPARE(sentCount(), before + 1);
    }
}

void TestLibClient::refusedWriteKeepsTheConnection()
{
    // An answer of NAK is reported as UT_ERR_NOT_CONNECTED, yet the LED test succeeds right after
    // it on the same connection. A refusal must therefore not close the connection or block the
    // next call.
    m_conn->script("Bt", "NAK");
    m_conn->script("LED", "OK");
    QCOMPARE(codeOf([&] { m_client->Test(UPS_TEST_BUZZER, "anything"); }), UT_ERR_NOT_CONNECTED);
    QCOMPARE(codeOf([&] { m_client->Test(UPS_TEST_LED, ""); }), UT_SUCCESS);
    QCOMPARE(codeOf([&] { m_client->Test(static_cast<UPS_TEST_TYPE>(3), ""); }), UT_ERR_PARAMETER);
    // A failing transport is an I/O error.
    m_conn->script("T", "", 901);
    QCOMPARE(codeOf([&] { m_client->Test(UPS_TEST_FUNCTION, ""); }), UT_ERR_IO);
}

void TestLibClient::rawCommandLength()
{
    // These 15 characters are the longest command accepted. The 16-character one below is refused
    // before it reaches the connection, as its send count of 0 shows.
    m_conn->script("ABCDEFGHIJKLMNO", "reply");
    char buffer[16];
    unsigned long size = sizeof buffer;
    QCOMPARE(codeOf([&] { m_client->SendRawCmd("ABCDEFGHIJKLMNO", buffer, &size, false); }),
             UT_SUCCESS);
    QCOMPARE(QByteArray(buffer).left(5), QByteArray("reply"));
    QCOMPARE(codeOf([&] { m_client->SendRawCmd("ABCDEFGHIJKLMNOP", buffer, &size, false); }),
             UT_ERR_PARAMETER);
    QCOMPARE(m_conn->sends("ABCDEFGHIJKLMNOP"), 0);
}

void TestLibClient::extraStatusLoadText_data()
{
    QTest::addColumn<QString>("load");
    // loadAWatt, loadAVA, loadBWatt, loadBVA, loadCWatt, loadCVA, loadTotalWatt, loadTotalVA
    QTest::addColumn<QList<uint>>("words");

    const uint na = UT_NOT_AVAILABLE;
    // The text has to start with A and go on in the order B, C, T, or consist of T alone.
    // "A:0100W/0120VA" yields 100 and 120. The scan ends at the first thing that is not a further
    // group but keeps what it has read, so ",X" behind A leaves A's two words filled.
    QTest::newRow("A, B, C and T") << "A:0100W/0120VA,B:0200W/0240VA,C:0300W/0360VA,T:0600W/0720VA"
                                   << QList<uint>{100, 120, 200, 240, 300, 360, 600, 720};
    QTest::newRow("T alone") << "T:0100W/0120VA" << QList<uint>{na, na, na, na, na, na, 100, 120};
    QTest::newRow("A and B: the scan stops at the end")
        << "A:0100W/0120VA,B:0200W/0240VA" << QList<uint>{100, 120, 200, 240, na, na, na, na};
    QTest::newRow("A then something else")
        << "A:0100W/0120VA,X" << QList<uint>{100, 120, na, na, na, na, na, na};
    QTest::newRow("A not at the start fills nothing")
        << "XA:0100W/0120VA" << QList<uint>{na, na, na, na, na, na, na, na};
    QTest::newRow("T behind another group fills nothing")
        << "B:0200W/0240VA,T:0100W/0120VA" << QList<uint>{na, na, na, na, na, na, na, na};
    QTest::newRow("one character") << "T" << QList<uint>{na, na, na, na, na, na, na, na};
}

// The load text as the UPS reports it, group by group; what the scan does not
// reach stays unavailable, and the three measurements come in tenths.
void TestLibClient::extraStatusLoadText()
{
    QFETCH(QString, load);
    QFETCH(QList<uint>, words);

    // A new connection for each row, because a reply can stay in the response cache and the next
    // row would then see the previous load text.
    FakeConnection *conn = scriptedUps();
    conn->script("LC", load.toStdString());
    conn->script("TPb", "30.5");
    conn->script("TPc", "41.0");
    conn->script("Bv2", "13.6");
    CLibClientDirect client;
    client.SetConnection(conn);
    UPS_EXTRA_STATUS_SET status;
    QCOMPARE(codeOf([&] { client.GetUPSExtraStatus(&status); }), UT_SUCCESS);
    QCOMPARE(status.batteryTemperature, 305u);
    QCOMPARE(status.circuitTemperature, 410u);
    QCOMPARE(status.batteryVoltage, 136u);
    // Listed in the order of the words column, so the index in a mismatch points to the field.
    const QList<uint> read{status.loadAWatt, status.loadAVA,       status.loadBWatt,
                           status.loadBVA,   status.loadCWatt,     status.loadCVA,
                           status.loadTotalWatt, status.loadTotalVA};
    QCOMPARE(read, words);
}

// A key whose capability bit is clear is not read: an empty text and success,
// without a question to the UPS.
void TestLibClient::propertyOfUnreadableKey()
{
    FakeConnection *conn = scriptedUps();
    // Only this one bit is cleared, and PSNR does have an answer, so the empty text below cannot
    // be put down to a UPS that gave no serial number.
    conn->script("CF4", allBitsExcept({{2, 3}}));
    conn->script("PSNR", "SN12345");
    CLibClientDirect client;
    client.SetConnection(conn);
    char buffer[64];
    // With the buffer full of '#', an empty text can only come from the call writing a terminator
    // at the front.
    std::memset(buffer, '#', sizeof buffer);
    unsigned long size = sizeof buffer;
    QCOMPARE(codeOf([&] { client.GetProperty("SERIAL", buffer, &size); }), UT_SUCCESS);
    QCOMPARE(QByteArray(buffer), QByteArray());
    QCOMPARE(conn->sends("PSNR"), 0);

    // The size is passed by pointer, so it is set afresh before the buffer is used again. A key
    // that is not in the table is an error, unlike a known key that this model cannot read.
    size = sizeof buffer;
    QCOMPARE(codeOf([&] { client.GetProperty("NO_SUCH_KEY", buffer, &size); }),
             UT_ERR_PARAMETER);
}

// A write the UPS answers with anything but "OK" fails as a lost connection,
// and the next write goes out as usual.
void TestLibClient::propertyWriteRefusedByTheUps()
{
    FakeConnection *conn = scriptedUps();
    // The value 1 goes out as Bf and 0 as Bn, so refusing one of them leaves the other to show
    // that writing still works.
    conn->script("Bf", "NAK");
    conn->script("Bn", "OK");
    CLibClientDirect client;
    client.SetConnection(conn);
    QCOMPARE(codeOf([&] { client.SetProperty("BUZZER_ONOFF", "1"); }), UT_ERR_NOT_CONNECTED);
    QCOMPARE(conn->sends("Bf"), 1);
    QCOMPARE(codeOf([&] { client.SetProperty("BUZZER_ONOFF", "0"); }), UT_SUCCESS);
    QCOMPARE(conn->sends("Bn"), 1);
    // 2 is not a value of this key and is refused before sending, which is why the Bf count stays
    // at 1.
    QCOMPARE(codeOf([&] { client.SetProperty("BUZZER_ONOFF", "2"); }), UT_ERR_PARAMETER);
    QCOMPARE(conn->sends("Bf"), 1);
}

QTEST_GUILESS_MAIN(TestLibClient)
#include "tst_libclient.moc"
