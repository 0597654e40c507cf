/*
 * These Qt tests exercise the C-style ut_ functions and, beneath them, the file and pipe
 * connection classes and the TimedKeyPair line parser, all without a real UPS. Tests write small
 * text recordings into a temporary directory, which init makes current before each test, and open
 * them by listed name such as FILE1 or by file name. A recording is a header line followed by
 * "time: key=value" records, which the file connection replays against the clock. The timing tests
 * therefore start their own clock before opening, so that it can never read less than the replay
 * has run.
 */
#include "CUPS_FILEConnection.h"
#include "CUPS_PipeConnection.h"
#include "KavexUPSLib.h"
#include "TimedKeyPair.h"

#include <QtTest>

#include <cstdint>

using namespace kups;

namespace {
// An address with all bits set, distinct from nullptr. The tests preset handles to nullptr, so
// comparing with this value proves that a failed open wrote to the handle.
void *const kNoConnection = reinterpret_cast<void *>(~static_cast<uintptr_t>(0));

const char *const kBits = "11111111 11111111 11111111 11111111";
const char *const kNoBits = "00000000 00000000 00000000 00000000";

// The name is relative and so lands in the directory init made current. QFile's destructor closes
// and flushes the file on return, before a test lets the library read it. A failing QVERIFY leaves
// just this helper, not the calling test.
void writeFile(const QString &name, const QByteArray &text)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The records a generic UPS needs at connection time, all at time 0.
QByteArray upsRecords(const QByteArray &time)
{
    QByteArray text;
    const QList<QPair<QByteArray, QByteArray>> replies{
        {"Si ?", "BX50F"}, {"CF", kBits},
        {"CF2", kBits},    {"CF3", kBits},
        {"CF4", kBits},    {"CF5", kBits},
        {"CFD", kBits},    {"V", kNoBits},
        {"V2", kNoBits},   {"V3", kNoBits},
        {"V4", kNoBits},   {"Bl ?", "100"},
        {"TRS", "00"},     {"Q1", "(100.0 100.0 100.0 025 60.0 13.6 30.0 00000000"}};
    // With time "0" the first pass appends "0: Si ?=BX50F" and a newline, so the result can be
    // joined directly to a header line.
    for (const auto &r : replies)
        text += time + ": " + r.first + "=" + r.second + "\n";
    return text;
}
} // namespace

class TestUtInterface : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void borderCases();
    void recordingsAreListedInDirectoryOrder();
    void openCloseByName();
    void replayTiming_data();
    void replayTiming();
    void recordingEdges();
    void statusFollowsTheRecording();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_oldDir;
};

void TestUtInterface::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // The variable is process-wide, so it is set again for each test to follow the new directory.
    qputenv("VYX_ROOT", m_dir->path().toLocal8Bit());
    m_oldDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestUtInterface::cleanup()
{
    // Step out of the temporary directory first: deleting QTemporaryDir removes it from disk,
    // which some platforms refuse for the current directory.
    QDir::setCurrent(m_oldDir);
    delete m_dir;
    m_dir = nullptr;
}

void TestUtInterface::borderCases()
{
    char buffer[64];
    unsigned long size = 8;
    QCOMPARE(ut_VersionInfo(buffer, &size), UT_SUCCESS);
    QCOMPARE(QByteArray(buffer), QByteArray("1.0.0.0"));
    QCOMPARE(size, 8ul);
    size = 7;
    QCOMPARE(ut_VersionInfo(buffer, &size), UT_ERR_BUFFER_TOO_SMALL);
    QCOMPARE(size, 8ul);

    // Nothing listed: an empty text fits even one byte.
    size = 1;
    QCOMPARE(ut_ListDevice(buffer, &size, UPS_DEVICE_PIPE_ONLY), UT_SUCCESS);
    QCOMPARE(buffer[0], '\0');
    QCOMPARE(ut_ListDevice(buffer, &size, static_cast<UPS_DEVICE_TYPE>(6)), UT_ERR_PARAMETER);

    void *handle = nullptr;
    // A rejected device type and a search that finds nothing give different errors, but both must
    // leave kNoConnection in the handle.
    QCOMPARE(ut_AutoConnect(&handle, static_cast<UPS_DEVICE_TYPE>(6)), UT_ERR_PARAMETER);
    QCOMPARE(handle, kNoConnection);
    handle = nullptr;
    QCOMPARE(ut_AutoConnect(&handle, UPS_DEVICE_PIPE_ONLY), UT_ERR_NO_UPS);
    QCOMPARE(handle, kNoConnection);
    // "FILE7" has the form of a listed name, but the directory holds no recording yet, so it fails
    // like the malformed names.
    for (const char *name : {"", "USB", "nothing", "FILE7", "COM:"}) {
        handle = nullptr;
        QCOMPARE(ut_OpenConnection(&handle, name), UT_ERR_NO_UPS);
        QCOMPARE(handle, kNoConnection);
    }

    UPS_STATUS_SET status;
    QCOMPARE(ut_GetUPSStatus(kNoConnection, &status), UT_ERR_BAD_HANDLE);
    QCOMPARE(ut_CloseConnection(kNoConnection), UT_ERR_BAD_HANDLE);
    // The engine calls answer "not supported" for either kind of unusable handle, not "bad handle"
    // as the calls above do.
    QCOMPARE(ut_StartEngine(kNoConnection), UT_ERR_NOT_SUPPORTED);
    QCOMPARE(ut_StopEngine(nullptr), UT_ERR_NOT_SUPPORTED);
}

void TestUtInterface::recordingsAreListedInDirectoryOrder()
{
    // Two files qualify, the first also showing that blanks around the header's word are dropped.
    // The others each miss one condition: cEmu.log has no valid header, dEmu.txt has another
    // extension and eEmu.log is a directory.
    writeFile("aEmu.log", "UPSEmurator:  FILE  \n0: Q1=x\n");
    writeFile("bEmu.log", "UPSEmurator:FILE\n0: Q1=y\n");
    writeFile("cEmu.log", "not a recording\n0: Q1=z\n");
    writeFile("dEmu.txt", "UPSEmurator:FILE\n");
    QVERIFY(QDir().mkdir("eEmu.log"));
    char buffer[64];
    unsigned long size = sizeof buffer;
    QCOMPARE(ut_ListDevice(buffer, &size, UPS_DEVICE_AUTO), UT_SUCCESS);
    QCOMPARE(QByteArray(buffer), QByteArray("FILE1,FILE2"));

    // Another stem names the devices after itself.
    writeFile("fEmu.log", "UPSEmurator:\tDEMO\n");
    CUPS_FILEConnection emulator;
    std::string list;
    emulator.ListupDevices(list);
    QVERIFY(QByteArray::fromStdString(list).contains("DEMO"));

    CUPS_PipeConnection pipe;
    list.clear();
    pipe.ListupDevices(list);
    QVERIFY(list.empty());
    QCOMPARE(pipe.AutoConnect(), 901);
    QCOMPARE(pipe.OpenConnection("Pipe1"), 901);
}

void TestUtInterface::openCloseByName()
{
    // All records are at time 0, so every reply is available as soon as the connection opens.
    writeFile("upsEmu.log", "UPSEmurator:FILE\n" + upsRecords("0"));
    void *handle = nullptr;
    QCOMPARE(ut_OpenConnection(&handle, "FILE1"), UT_SUCCESS);
    QVERIFY(handle != kNoConnection);

    char buffer[8];
    // The size is both input and output, so it is set back to the full buffer before each further
    // call.
    unsigned long size = sizeof buffer;
    QCOMPARE(ut_GetConnectionType(handle, buffer, &size), UT_SUCCESS);
    QCOMPARE(QByteArray(buffer), QByteArray("FILE1"));
    size = sizeof buffer;
    QCOMPARE(ut_SendRawCmd(handle, "Bl ?", buffer, &size, false), UT_SUCCESS);
    QCOMPARE(QByteArray(buffer), QByteArray("100"));
    size = sizeof buffer;
    // A command absent from the recording still succeeds as a call; the refusal is the reply text
    // "NAK".
    QCOMPARE(ut_SendRawCmd(handle, "XYZ", buffer, &size, false), UT_SUCCESS);
    QCOMPARE(QByteArray(buffer), QByteArray("NAK"));

    char list[2048];
    unsigned long listSize = sizeof list;
    QCOMPARE(ut_GetUPSInfoList(handle, list, &listSize), UT_SUCCESS);
    const QByteArray info(list);
    QCOMPARE(info.count("\r\n"), 7);
    QVERIFY(info.startsWith("MODEL=BX50F\r\nSERIAL="));
    QVERIFY(info.endsWith("\r\n"));
    // One byte short: nothing copied, the buffer left cleared, the size needed given.
    listSize = static_cast<unsigned long>(info.size());
    QCOMPARE(ut_GetUPSInfoList(handle, list, &listSize), UT_ERR_BUFFER_TOO_SMALL);
    QCOMPARE(listSize, static_cast<unsigned long>(info.size() + 1));
    QCOMPARE(list[0], '\0');

    QCOMPARE(ut_CloseConnection(handle), UT_SUCCESS);
    // The handle value is unchanged after closing, yet a second close and a later query must both
    // recognise it as no longer open.
    QCOMPARE(ut_CloseConnection(handle), UT_ERR_BAD_HANDLE);
    size = sizeof buffer;
    QCOMPARE(ut_GetConnectionType(handle, buffer, &size), UT_ERR_BAD_HANDLE);
}

void TestUtInterface::replayTiming_data()
{
    // Both rows have a gap of 400 ms: 1400 - 1000, and 23:59:59.800 to 00:00:00.200 across
    // midnight. Neither starts at zero, so the replay has to count from the first record. The
    // second row also mixes slashes and dashes in its dates.
    QTest::addColumn<QByteArray>("recording");
    QTest::newRow("whole numbers") << QByteArray("UPSEmurator:FILE\n"
                                                 "1000: Q1=first\n"
                                                 "1000: TPb=25.0\n"
                                                 "1400: Q1=second\n");
    QTest::newRow("date-times") << QByteArray("UPSEmurator:FILE\n"
                                              "2026/03/01 23:59:59.800: Q1=first\n"
                                              "2026-03-01 23:59:59.800: TPb=25.0\n"
                                              "2026-03-02 00:00:00.200: Q1=second\n");
}

void TestUtInterface::replayTiming()
{
    QFETCH(QByteArray, recording);
    writeFile("timedEmu.log", recording);
    CUPS_FILEConnection emulator;
    emulator.UpdateDeviceList();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(emulator.OpenConnection("FILE1"), 0);
    QVERIFY(emulator.IsOpen());
    QCOMPARE(QString::fromStdString(emulator.GetUPSType()), QString("FILE1"));
    std::string reply;
    QCOMPARE(emulator.SendCommand("Q1", reply), 0);
    QCOMPARE(QString::fromStdString(reply), QString("first"));
    // A trailing carriage return on the command must not prevent the match with the recorded key.
    QCOMPARE(emulator.SendCommand("TPb\r", reply), 0);
    QCOMPARE(QString::fromStdString(reply), QString("25.0"));
    QCOMPARE(emulator.SendCommand("never recorded", reply), 0);
    QCOMPARE(QString::fromStdString(reply), QString("NAK"));
    QTRY_VERIFY_WITH_TIMEOUT(emulator.SendCommand("Q1", reply) == 0 && reply == "second", 3000);
    // The limit is 10 ms below the recorded 400 to allow for timer rounding.
    QVERIFY2(clock.elapsed() >= 390, "the later reply came before the recorded gap");
}

void TestUtInterface::recordingEdges()
{
    // The earlier time has no milliseconds and counts as .000: one second to midnight plus 250 ms
    // gives 1250.
    QCOMPARE(TimedKeyPair::parseTime("2026-03-02 00:00:00.250") -
                 TimedKeyPair::parseTime("2026/03/01 23:59:59"),
             qint64(1250));
    // Trailing rubbish voids the whole number; the result is 0, not 12.
    QCOMPARE(TimedKeyPair::parseTime("12x"), qint64(0));
    const std::string noEquals = "500: Q1";
    const TimedKeyPair onlyTime(&noEquals);
    QCOMPARE(onlyTime.time, qint64(500));
    QVERIFY(onlyTime.key.empty() && onlyTime.value.empty());
    // The split is at the first equals sign, so the second one stays in the value, and so does the
    // carriage return.
    const std::string crLine = "7: Q1=a=b\r";
    const TimedKeyPair withCr(&crLine);
    QCOMPARE(QString::fromStdString(withCr.key), QString("Q1"));
    QCOMPARE(QString::fromStdString(withCr.value), QString("a=b\r"));

    CUPS_FILEConnection emulator;
    std::string reply;
    // Sending before any open is allowed and answers "NAK" with return code 0.
    QCOMPARE(emulator.SendCommand("Q1", reply), 0);
    QCOMPARE(QString::fromStdString(reply), QString("NAK"));
    QCOMPARE(emulator.OpenConnection("COM:/dev/ttyS0"), 901);
    QCOMPARE(emulator.OpenConnection("missingEmu.log"), 901);
    QVERIFY(!emulator.IsOpen());

    // A header without records opens; every command is then refused.
    writeFile("emptyEmu.log", "UPSEmurator:FILE\n");
    QCOMPARE(emulator.OpenConnection("emptyEmu.log"), 0);
    QVERIFY(emulator.IsOpen());
    // Opened by file name, the connection reports the bare header word; opened as a listed device
    // it reports the numbered name, as in replayTiming.
    QCOMPARE(QString::fromStdString(emulator.GetUPSType()), QString("FILE"));
    QCOMPARE(emulator.SendCommand("Q1", reply), 0);
    QCOMPARE(QString::fromStdString(reply), QString("NAK"));
}

void TestUtInterface::statusFollowsTheRecording()
{
    // At 1500 ms the first of the eight status digits turns from 0 to 1 and the charge drops from
    // 100 to 80.
    writeFile("mainsEmu.log",
              "UPSEmurator:FILE\n" + upsRecords("0") +
                  "1500: Q1=(100.0 100.0 100.0 025 60.0 13.6 30.0 10000000\n1500: Bl ?=80\n");
    void *handle = nullptr;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ut_OpenConnection(&handle, "FILE1"), UT_SUCCESS);
    UPS_STATUS_SET status;
    QCOMPARE(ut_GetUPSStatus(handle, &status), UT_SUCCESS);
    QCOMPARE(status.upsStatus, uint32_t(UPS_STATUS_NORMAL));
    // Voltages are held in tenths: the recorded 100.0 becomes 1000.
    QCOMPARE(status.inputVoltage, 1000u);
    // Read after the status call, so a value below 1400 proves that the status was taken before
    // the change at 1500. On a slower run the battery check is skipped rather than failing by
    // chance.
    const qint64 before = clock.elapsed();
    if (before < 1400) // still inside the first stretch of the recording
        QCOMPARE(status.batteryStatus, uint32_t(BATTERY_STATUS_NORMAL));
    QTRY_VERIFY_WITH_TIMEOUT(ut_GetUPSStatus(handle, &status) == UT_SUCCESS &&
                                 status.upsStatus == UPS_STATUS_BACKUP,
                             8000);
    // The clock started before the open, so the backup state cannot rightly appear before it reads
    // 1500.
    QVERIFY(clock.elapsed() >= 1500);
    QCOMPARE(ut_CloseConnection(handle), UT_SUCCESS);
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestUtInterface)
#include "tst_utinterface.moc"
