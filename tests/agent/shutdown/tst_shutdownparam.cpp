/*
 * Checks how ShutdownParam loads, answers, stores and restores the shutdown parameters and option
 * flags kept in three ini files. Each test function works under its own temporary root: it lays
 * out ini files, constructs a ShutdownParam, which loads them or creates defaults, and then
 * compares the reply texts, the typed getters and the file contents. Files that the object must
 * see are therefore written before it is constructed. Write failures come from a directory
 * standing in a file's place or from an armed rename fault. The record type for the options and
 * the debug logger are also tested directly.
 */
#include "CommonDirUtils.h"
#include "FaultyRename.h"
#include "IniFileWriter.h"
#include "SettingFileAccess.h"
#include "ShutdownLogger.h"
#include "ShutdownOptionData.h"
#include "ShutdownParam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>
#include <sys/stat.h>

namespace {
using Map = std::map<std::string, std::string>;

// Outlet A as the shutdown stops it: not before the OS time.
const char *DEFAULT_PARAM_REPLY = "RES_GET_SHUTDOWN_PARAM{0}{0,60,0,0,180,0,0,1,0,180,0,0,\"\"}";
// The first two of the 18 flags are on by default. The order is that of
// ShutdownOptionData::flags(), on which the tests that count positions rely.
const char *DEFAULT_OPTION_REPLY =
    "RES_GET_SHUTDOWN_OPTION{0}{1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}";

// The directory is asked for at each call and not kept here, because init() gives every test
// function another root.
QString iniPath(const std::string &name)
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return QString::fromStdString(dirs->concatPath(dirs->getIniDir(), name));
}

// QVERIFY needs a function that returns void, and on failure it leaves just this helper: the test
// is marked as failed, but its body runs on. The file is closed when the helper returns, so the
// content is on hand for a ShutdownParam constructed afterwards.
void writeIni(const std::string &name, const QByteArray &content)
{
    QFile file(iniPath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readIni(const std::string &name)
{
    // The marker keeps a file that cannot be opened apart from an empty one. Two reads of a path
    // that a directory occupies both give the marker and so compare equal.
    QFile file(iniPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The section's values of the given keys as the file holds them; keys the
// file lacks are left out.
Map section(const std::string &name, const std::string &group, const Map &keys)
{
    // The map is request and result in one: its keys say what to look up, and the values passed in
    // are replaced by those of the file.
    Map values = keys;
    SettingFileAccess access;
    // No expected map holds this key, so a failed read shows up as a mismatch and cannot pass for
    // a section without the keys.
    if (!access.readFileData(name, group, &values))
        return {{"<unreadable>", ""}};
    return values;
}

// A record as the shutdown controller builds it from a console request.
ShutdownParamData consoleRecord()
{
    // The times, the outlet selection and auto stop all differ from the defaults, so a value that
    // was not stored is noticed. Outlet A's 600 lies above start delay plus OS time (30 + 300) and
    // above outlets B and C, so the reply shows it as stored. The modes stay at 0 because the
    // store refuses the other modes tried below.
    ShutdownParamData data;
    data.setUPSOutputConcent(1);
    data.setWaitTime(120);
    data.setShutdownDelayTime(30);
    data.setWaitExternalCmdTime(60);
    data.setShutdownExeTime(300);
    data.setOSShutdownMode(0);
    data.setVirtualSvrShutdownMode(0);
    data.setUPSAutoStopType(0);
    data.setVirtualSvrGuestShutdownMode(0);
    data.setExternalDeviceWaitTimeA(600);
    data.setExternalDeviceWaitTimeB(500);
    data.setExternalDeviceWaitTimeC(400);
    data.setUPSIndex("ups-1");
    return data;
}
const char *CONSOLE_RECORD_REPLY =
    "RES_GET_SHUTDOWN_PARAM{0}{1,120,30,60,300,0,0,0,0,600,500,400,\"ups-1\"}";

// Builds a record from flags given in table order. QList::value() yields 0 past the end, so a list
// that is too short switches the remaining flags off.
ShutdownOptionData optionRecord(const QList<int> &flags)
{
    ShutdownOptionData data;
    const ShutdownOptionData::Flag *table = ShutdownOptionData::flags();
    for (int i = 0; i < ShutdownOptionData::FLAG_COUNT; ++i)
        data.setData(*table[i].key, flags.value(i));
    return data;
}
} // namespace

// QtTest calls the private slots by name, so a slot and its table belong together through the
// _data suffix alone. A renamed slot without its renamed table would run without rows.
class TestShutdownParam : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row, so rows do not see each
    // other's files.
    void init();
    void cleanup();

    void emptyDirectoryGetsDefaultFiles();
    void presetsIgnoreStoredValues_data();
    void presetsIgnoreStoredValues();
    void storedTextsAreRepliedUnchanged();
    void storeMergesIntoGroupsAndKeepsForeignSections();
    void valuesInForceStoreNothing_data();
    void valuesInForceStoreNothing();
    void storeRefusesWhatTheConsoleCannotSend_data();
    void storeRefusesWhatTheConsoleCannotSend();
    void failedWriteKeepsPreviousValues_data();
    void failedWriteKeepsPreviousValues();
    void queuedWriteThatFailsPutsPreviousValuesBack_data();
    void queuedWriteThatFailsPutsPreviousValuesBack();
    void storedOutOfRangeValuesClampedAtLoad_data();
    void storedOutOfRangeValuesClampedAtLoad();
    void storedOutletATimeSaidAtLoad_data();
    void storedOutletATimeSaidAtLoad();

    void optionStoreRewritesFlagsAndKeepsVersion();
    void optionStoreRefusedOrFailedKeepsPrevious_data();
    void optionStoreRefusedOrFailedKeepsPrevious();
    void optionFlagRead_data();
    void optionFlagRead();

    void debugLogSwitch_data();
    void debugLogSwitch();

private:
    // Owns the directory tree of the running test; destroying the object deletes the tree from the
    // disk.
    std::unique_ptr<QTemporaryDir> root;
};

void TestShutdownParam::init()
{
    // A failed check in init() keeps the test function from running, so no test works with an
    // invalid root. The variable has to be set before the first path is asked for, which is why it
    // happens here and not in the tests.
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    qputenv("VYX_ROOT", root->path().toUtf8());
}

void TestShutdownParam::cleanup()
{
    // The test's local objects are already destroyed at this point, so no ShutdownParam is left
    // that still uses the directory being removed.
    root.reset();
}

void TestShutdownParam::emptyDirectoryGetsDefaultFiles()
{
    // Constructing the object is enough to create the files; nothing is stored before the checks
    // below.
    ShutdownParam param;

    QCOMPARE(section("ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
                     {{"WAIT_TIME", ""},
                      {"OS_SHUTDOWN_MODE", ""},
                      {"SHUTDOWN_DELAY_TIME", ""},
                      {"SHUTDOWN_EXE_TIME", ""},
                      {"WAIT_EXTERNAL_CMD_TIME", ""},
                      {"VIRTUAL_SERVER_SHUTDOWN_MODE", ""},
                      {"GUEST_OS_SHUTDOWN_MODE", ""},
                      {"IN_SHUTDOWN_COMP_RET_MSEC", ""},
                      {"VERSION", ""}}),
             (Map{{"WAIT_TIME", "60"},
                  {"OS_SHUTDOWN_MODE", "0"},
                  {"SHUTDOWN_DELAY_TIME", "0"},
                  {"SHUTDOWN_EXE_TIME", "180"},
                  {"WAIT_EXTERNAL_CMD_TIME", "0"},
                  {"VIRTUAL_SERVER_SHUTDOWN_MODE", "0"},
                  {"GUEST_OS_SHUTDOWN_MODE", "0"},
                  {"IN_SHUTDOWN_COMP_RET_MSEC", "2000"},
                  {"VERSION", "1.0.0"}}));
    // The index is asked for with a value that differs from the expected one. A reader that left
    // the request untouched would otherwise go unnoticed for this key.
    QCOMPARE(section("ShutdownUPSParam.ini", "SHUTDOWN_UPS_PARAM",
                     {{"UPS_INDEX", "x"},
                      {"SELECT_UPS_OUTPUT_CONCENT", ""},
                      {"UPS_AUTO_STOP", ""},
                      {"CONCENT_A_OTHER_TIME", ""},
                      {"CONCENT_B_OTHER_TIME", ""},
                      {"CONCENT_C_OTHER_TIME", ""},
                      {"VERSION", ""}}),
             (Map{{"UPS_INDEX", ""},
                  {"SELECT_UPS_OUTPUT_CONCENT", "0"},
                  {"UPS_AUTO_STOP", "1"},
                  {"CONCENT_A_OTHER_TIME", "0"},
                  {"CONCENT_B_OTHER_TIME", "0"},
                  {"CONCENT_C_OTHER_TIME", "0"},
                  {"VERSION", "1.0.0"}}));
    // The expected map is built from the flag table, so a flag added there is checked here without
    // further change. The first two entries default to 1, which matches the two flags that an
    // empty record reports as on at the end of optionFlagRead().
    Map optionKeys = {{"VERSION", ""}};
    Map optionDefaults = {{"VERSION", "1.0.0"}};
    const ShutdownOptionData::Flag *flags = ShutdownOptionData::flags();
    for (int i = 0; i < ShutdownOptionData::FLAG_COUNT; ++i) {
        optionKeys[*flags[i].key] = "";
        optionDefaults[*flags[i].key] = i < 2 ? "1" : "0";
    }
    QCOMPARE(section("ShutdownOption.ini", "SHUTDOWN_OPTION", optionKeys), optionDefaults);

    for (const std::string name :
         {"ShutdownOSParam.ini", "ShutdownUPSParam.ini", "ShutdownOption.ini"}) {
        // The mask removes the file type and keeps the permission bits together with setuid,
        // setgid and sticky, so the mode has to be exactly 0644. The cast is there because
        // QCOMPARE wants both sides to have the same type.
        struct stat st;
        QCOMPARE(::stat(iniPath(name).toLocal8Bit().constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0644));
    }

    // The file holds 0 for outlet A, yet the reply says 180: the outlet does not stop before start
    // delay plus OS time, here 0 + 180.
    QCOMPARE(QString::fromStdString(param.getShutdownParamStr()), DEFAULT_PARAM_REPLY);
    QCOMPARE(QString::fromStdString(param.getShutdownOptionStr()), DEFAULT_OPTION_REPLY);
    // The completion wait has no field in the reply, so the getter is the way to see it.
    QCOMPARE(param.getShutdownParamData().getShutdownCompRetardMsecTime(), 2000);
    QCOMPARE(param.getShutdownOptionData().getUrgentShutdownFlag(), true);
    QCOMPARE(param.getShutdownOptionData().getBypassFlag(), false);
}

void TestShutdownParam::presetsIgnoreStoredValues_data()
{
    // The three presets differ in the second field alone, the wait: 60, 600 and 10.
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("expected");
    QTest::newRow("normal") << 1 << DEFAULT_PARAM_REPLY;
    QTest::newRow("long") << 2 << "RES_GET_SHUTDOWN_PARAM{0}{0,600,0,0,180,0,0,1,0,180,0,0,\"\"}";
    QTest::newRow("short") << 3 << "RES_GET_SHUTDOWN_PARAM{0}{0,10,0,0,180,0,0,1,0,180,0,0,\"\"}";
}

void TestShutdownParam::presetsIgnoreStoredValues()
{
    QFETCH(int, preset);
    QFETCH(QString, expected);
    // The stored values differ from those of the presets in wait, OS time, auto stop and index, so
    // any of them leaking into a preset reply would show.
    writeIni("ShutdownOSParam.ini", "[SHUTDOWN_OS_PARAM]\nWAIT_TIME=300\nSHUTDOWN_EXE_TIME=90\n");
    writeIni("ShutdownUPSParam.ini", "[SHUTDOWN_UPS_PARAM]\nUPS_INDEX=u9\nUPS_AUTO_STOP=0\n");
    ShutdownParam param;
    // Read after construction, so the comparison at the end covers just what the preset call does
    // to the file.
    const QByteArray osBefore = readIni("ShutdownOSParam.ini");

    std::string text;
    // The third row is answered by getShutdownParamDefaultSortStr(), the one with the wait of 10.
    if (preset == 1)
        text = param.getShutdownParamDefaultNormalStr();
    else if (preset == 2)
        text = param.getShutdownParamDefaultLongStr();
    else
        text = param.getShutdownParamDefaultSortStr();
    QCOMPARE(QString::fromStdString(text), expected);

    // Asking for a preset does not put it in force. Outlet A is 90 here because the OS time in the
    // file is 90 and the start delay is 0.
    QCOMPARE(QString::fromStdString(param.getShutdownParamStr()),
             QString("RES_GET_SHUTDOWN_PARAM{0}{0,300,0,0,90,0,0,0,0,90,0,0,\"u9\"}"));
    QCOMPARE(readIni("ShutdownOSParam.ini"), osBefore);
}

// The replies carry the stored texts as they stand, but for outlet A's time,
// which is the one the shutdown uses; a file that lacks keys is not
// completed at load.
void TestShutdownParam::storedTextsAreRepliedUnchanged()
{
    // The blank after the equals sign is not part of the value: the reply says 45, and outlet A
    // becomes 45 + 180 = 225.
    const QByteArray os = "[SHUTDOWN_OS_PARAM]\nWAIT_TIME=abc\nSHUTDOWN_DELAY_TIME= 45\n";
    // FAN_FAIL is the twelfth flag of the reply. The second flag has no line here and is answered
    // with its default, 1.
    const QByteArray options = "[SHUTDOWN_OPTION]\nURGENT_SHUTDOWN=2\nFAN_FAIL=1\nVERSION=1.0.0\n";
    writeIni("ShutdownOSParam.ini", os);
    writeIni("ShutdownOption.ini", options);
    ShutdownParam param;

    QCOMPARE(QString::fromStdString(param.getShutdownParamStr()),
             QString("RES_GET_SHUTDOWN_PARAM{0}{0,abc,45,0,180,0,0,1,0,225,0,0,\"\"}"));
    QCOMPARE(QString::fromStdString(param.getShutdownOptionStr()),
             QString("RES_GET_SHUTDOWN_OPTION{0}{2,1,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0}"));
    // Reply and getter part ways for text that is not a number: the reply repeats abc, while the
    // getter falls back to the default of 60. An option stored as 2 is likewise replied as 2 and
    // read as on.
    QCOMPARE(param.getShutdownParamData().getWaitTime(), 60);
    QCOMPARE(param.getShutdownOptionData().getUrgentShutdownFlag(), true);
    QCOMPARE(param.getShutdownOptionData().getFanFlag(), true);
    QCOMPARE(readIni("ShutdownOSParam.ini"), os);
    QCOMPARE(readIni("ShutdownOption.ini"), options);
}

void TestShutdownParam::storeMergesIntoGroupsAndKeepsForeignSections()
{
    // Three things here are not part of a console record and must survive the store: another
    // section, a key that ShutdownParam does not know, and a completion wait other than the
    // default 2000.
    writeIni("ShutdownOSParam.ini", "[SHUTDOWN_LOG_PARAM]\nDBGLOG=1\n\n"
                                    "[SHUTDOWN_OS_PARAM]\nWAIT_TIME=60\n"
                                    "IN_SHUTDOWN_COMP_RET_MSEC=5000\nVERSION=1.0.0\nEXTRA=keep\n");
    ShutdownParam param;

    // The store answers 0 for success and -1 for a refused record or a failed write.
    QCOMPARE(param.setShutdownParamDataStr(consoleRecord()), 0);
    QCOMPARE(QString::fromStdString(param.getShutdownParamStr()), CONSOLE_RECORD_REPLY);
    // A configured completion wait is still in force after the store.
    QCOMPARE(param.getShutdownParamData().getShutdownCompRetardMsecTime(), 5000);

    QCOMPARE(section("ShutdownOSParam.ini", "SHUTDOWN_LOG_PARAM", {{"DBGLOG", ""}}),
             (Map{{"DBGLOG", "1"}}));
    QCOMPARE(section("ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
                     {{"WAIT_TIME", ""},
                      {"SHUTDOWN_EXE_TIME", ""},
                      {"IN_SHUTDOWN_COMP_RET_MSEC", ""},
                      {"VERSION", ""},
                      {"EXTRA", ""}}),
             (Map{{"WAIT_TIME", "120"},
                  {"SHUTDOWN_EXE_TIME", "300"},
                  {"IN_SHUTDOWN_COMP_RET_MSEC", "5000"},
                  {"VERSION", "1.0.0"},
                  {"EXTRA", "keep"}}));
    QCOMPARE(section("ShutdownUPSParam.ini", "SHUTDOWN_UPS_PARAM",
                     {{"UPS_INDEX", ""}, {"CONCENT_B_OTHER_TIME", ""}}),
             (Map{{"UPS_INDEX", "ups-1"}, {"CONCENT_B_OTHER_TIME", "500"}}));

    // What was stored is what the next start loads.
    ShutdownParam restarted;
    QCOMPARE(QString::fromStdString(restarted.getShutdownParamStr()), CONSOLE_RECORD_REPLY);

    // Free text in the index is quoted the way the readers unquote it. The
    // index changes nothing on its own: a wait changes with it.
    ShutdownParamData quoted = consoleRecord();
    // The index is a, quote, b, backslash, c. In the reply both the quote and the backslash get a
    // backslash in front; the literals below double that again for C++.
    quoted.setUPSIndex("a\"b\\c");
    quoted.setWaitTime(90);
    QCOMPARE(param.setShutdownParamDataStr(quoted), 0);
    QVERIFY2(QString::fromStdString(param.getShutdownParamStr()).endsWith(",\"a\\\"b\\\\c\"}"),
             param.getShutdownParamStr().c_str());
}

void TestShutdownParam::valuesInForceStoreNothing_data()
{
    QTest::addColumn<QByteArray>("osFile");  // empty: none
    QTest::addColumn<QByteArray>("upsFile"); // empty: none
    // What the console sends: the page's values as GET_SHUTDOWN_PARAM gave
    // them (outlet A's effective time), in the record's order.
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<bool>("stored");

    // Twelve numbers in reply order, without the index. The tenth is 180 although a new file holds
    // 0 for outlet A, so the store has to compare with the effective time to see that nothing
    // changed.
    const QList<int> shownDefaults{0, 60, 0, 0, 180, 0, 0, 1, 0, 180, 0, 0};
    QTest::newRow("new files") << QByteArray() << QByteArray() << shownDefaults << false;
    // The stored 30 is raised to the OS time of 180, and 180 is what comes back. Compared with the
    // stored 30 it would look like a change and overwrite the file.
    QTest::newRow("outlet A stored below the OS time")
        << QByteArray() << QByteArray("[SHUTDOWN_UPS_PARAM]\nUPS_INDEX=\nCONCENT_A_OTHER_TIME=30\n")
        << shownDefaults << false;
    // 600 is above the OS time, so the stored and the effective time are the same.
    QTest::newRow("outlet A as stored")
        << QByteArray() << QByteArray("[SHUTDOWN_UPS_PARAM]\nCONCENT_A_OTHER_TIME=600\n")
        << QList<int>{0, 60, 0, 0, 180, 0, 0, 1, 0, 600, 0, 0} << false;
    QTest::newRow("keys left out mean their defaults")
        << QByteArray("[SHUTDOWN_OS_PARAM]\nWAIT_TIME=90\n")
        << QByteArray("[SHUTDOWN_UPS_PARAM]\nUPS_INDEX=\n")
        << QList<int>{0, 90, 0, 0, 180, 0, 0, 1, 0, 180, 0, 0} << false;
    // Once one value differs the record is written as sent, so outlet A goes from the stored 0 to
    // 180.
    QTest::newRow("a changed wait is stored, outlet A as sent")
        << QByteArray() << QByteArray() << QList<int>{0, 90, 0, 0, 180, 0, 0, 1, 0, 180, 0, 0}
        << true;
}

// A Submit of the page as shown leaves both files as they were, whether
// they hold the values, leave keys to their defaults or were only just
// created; a real change is stored whole, as before.
void TestShutdownParam::valuesInForceStoreNothing()
{
    QFETCH(QByteArray, osFile);
    QFETCH(QByteArray, upsFile);
    QFETCH(QList<int>, sent);
    QFETCH(bool, stored);
    if (!osFile.isEmpty())
        writeIni("ShutdownOSParam.ini", osFile);
    if (!upsFile.isEmpty())
        writeIni("ShutdownUPSParam.ini", upsFile);
    ShutdownParam param;
    // Taken after construction, so that files the object has just created count as the state to be
    // kept.
    const QByteArray osBefore = readIni("ShutdownOSParam.ini");
    const QByteArray upsBefore = readIni("ShutdownUPSParam.ini");

    // All twelve numbers are set, so no field rests on what a new record holds.
    ShutdownParamData record;
    record.setUPSOutputConcent(sent[0]);
    record.setWaitTime(sent[1]);
    record.setShutdownDelayTime(sent[2]);
    record.setWaitExternalCmdTime(sent[3]);
    record.setShutdownExeTime(sent[4]);
    record.setOSShutdownMode(sent[5]);
    record.setVirtualSvrShutdownMode(sent[6]);
    record.setUPSAutoStopType(sent[7]);
    record.setVirtualSvrGuestShutdownMode(sent[8]);
    record.setExternalDeviceWaitTimeA(sent[9]);
    record.setExternalDeviceWaitTimeB(sent[10]);
    record.setExternalDeviceWaitTimeC(sent[11]);
    // The console's UPS index, which no page shows.
    record.setUPSIndex("dummy");
    // A record that changes nothing is still answered with success.
    QCOMPARE(param.setShutdownParamDataStr(record), 0);

    if (!stored) {
        // The files are compared byte for byte, which also shows that the differing index alone
        // did not lead to a write.
        QCOMPARE(readIni("ShutdownOSParam.ini"), osBefore);
        QCOMPARE(readIni("ShutdownUPSParam.ini"), upsBefore);
        return;
    }
    QCOMPARE(section("ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM", {{"WAIT_TIME", ""}}),
             (Map{{"WAIT_TIME", std::to_string(sent[1])}}));
    // The index travels with a real change: it is stored now, though it was ignored in the rows
    // that change nothing.
    QCOMPARE(section("ShutdownUPSParam.ini", "SHUTDOWN_UPS_PARAM",
                     {{"UPS_INDEX", ""}, {"CONCENT_A_OTHER_TIME", ""}}),
             (Map{{"UPS_INDEX", "dummy"}, {"CONCENT_A_OTHER_TIME", std::to_string(sent[9])}}));
}

void TestShutdownParam::storeRefusesWhatTheConsoleCannotSend_data()
{
    QTest::addColumn<QString>("part"); // os, ups or index
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("result");

    // A maximum is itself accepted and one more is refused: 36000 passes, 36001 does not. The
    // other limits follow the same pattern, 7200 for the start delay and the script time, 1800 for
    // the OS time and 16200 for the outlets.
    QTest::newRow("wait at maximum") << "os"
                                     << "WAIT_TIME"
                                     << "36000" << 0;
    QTest::newRow("wait above") << "os"
                                << "WAIT_TIME"
                                << "36001" << -1;
    QTest::newRow("wait negative") << "os"
                                   << "WAIT_TIME"
                                   << "-1" << -1;
    QTest::newRow("start delay above") << "os"
                                       << "SHUTDOWN_DELAY_TIME"
                                       << "7201" << -1;
    QTest::newRow("script time at maximum") << "os"
                                            << "WAIT_EXTERNAL_CMD_TIME"
                                            << "7200" << 0;
    QTest::newRow("script time above") << "os"
                                       << "WAIT_EXTERNAL_CMD_TIME"
                                       << "7201" << -1;
    QTest::newRow("OS time above") << "os"
                                   << "SHUTDOWN_EXE_TIME"
                                   << "1801" << -1;
    QTest::newRow("outlet A at maximum") << "ups"
                                         << "CONCENT_A_OTHER_TIME"
                                         << "16200" << 0;
    QTest::newRow("outlet C above") << "ups"
                                    << "CONCENT_C_OTHER_TIME"
                                    << "16201" << -1;
    QTest::newRow("outlet B negative") << "ups"
                                       << "CONCENT_B_OTHER_TIME"
                                       << "-60" << -1;
    // The selection counts from 0, so 2 is the third outlet and 3 is already out of range.
    QTest::newRow("outlet selection C") << "ups"
                                        << "SELECT_UPS_OUTPUT_CONCENT"
                                        << "2" << 0;
    QTest::newRow("no fourth outlet") << "ups"
                                      << "SELECT_UPS_OUTPUT_CONCENT"
                                      << "3" << -1;
    QTest::newRow("auto stop not yes/no") << "ups"
                                          << "UPS_AUTO_STOP"
                                          << "2" << -1;
    QTest::newRow("OS close mode the console offers") << "os"
                                                      << "OS_SHUTDOWN_MODE"
                                                      << "0" << 0;
    QTest::newRow("OS close mode above") << "os"
                                         << "OS_SHUTDOWN_MODE"
                                         << "7" << -1;
    QTest::newRow("OS close mode below") << "os"
                                         << "OS_SHUTDOWN_MODE"
                                         << "-3" << -1;
    QTest::newRow("virtual-server mode 1") << "os"
                                           << "VIRTUAL_SERVER_SHUTDOWN_MODE"
                                           << "1" << -1;
    QTest::newRow("virtual-server mode 99") << "os"
                                            << "VIRTUAL_SERVER_SHUTDOWN_MODE"
                                            << "99" << -1;
    QTest::newRow("guest mode 5") << "os"
                                  << "GUEST_OS_SHUTDOWN_MODE"
                                  << "5" << -1;
    // The ini file holds one key per line, so a line break inside the index would cut its value in
    // two.
    QTest::newRow("index with a line break") << "index"
                                             << "UPS_INDEX"
                                             << "a\nb" << -1;
    QTest::newRow("index with a carriage return") << "index"
                                                  << "UPS_INDEX"
                                                  << "a\rb" << -1;
}

// A refused record stores nothing, neither in memory nor in either file.
void TestShutdownParam::storeRefusesWhatTheConsoleCannotSend()
{
    QFETCH(QString, part);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, result);

    ShutdownParam param;
    const QByteArray osBefore = readIni("ShutdownOSParam.ini");
    const QByteArray upsBefore = readIni("ShutdownUPSParam.ini");

    // Starts from a record the store accepts and changes one field, so a refusal can be put down
    // to that field.
    ShutdownParamData data = consoleRecord();
    if (part == "os")
        data.setOSData(key.toStdString(), value.toInt());
    else if (part == "ups")
        data.setUPSData(key.toStdString(), value.toInt());
    else
        data.setUPSIndex(value.toStdString());

    QCOMPARE(param.setShutdownParamDataStr(data), result);
    if (result == 0) {
        // This data hides the record that was sent and holds what the object has in force. The
        // stored text is looked up rather than the reply, because the reply gives outlet A's
        // effective time, which can differ from the stored one.
        const ShutdownParamData data = param.getShutdownParamData();
        const ShutdownParamData::ParamMap stored =
            part == "os" ? data.osParams() : data.upsParams();
        QCOMPARE(QString::fromStdString(stored.at(key.toStdString())), value);
        return;
    }
    // The other fields of the record were valid and differed from the defaults, so a partial store
    // would show here.
    QCOMPARE(QString::fromStdString(param.getShutdownParamStr()), DEFAULT_PARAM_REPLY);
    QCOMPARE(readIni("ShutdownOSParam.ini"), osBefore);
    QCOMPARE(readIni("ShutdownUPSParam.ini"), upsBefore);
}

void TestShutdownParam::failedWriteKeepsPreviousValues_data()
{
    // The parameters go into two files, the OS file first. The second row is the harder case: by
    // the time the UPS file fails, the OS file already holds new values that have to be taken
    // back.
    QTest::addColumn<QString>("blocked");
    QTest::newRow("OS file") << "ShutdownOSParam.ini";
    QTest::newRow("UPS file, after the OS file was written") << "ShutdownUPSParam.ini";
}

void TestShutdownParam::failedWriteKeepsPreviousValues()
{
    QFETCH(QString, blocked);
    // A directory in place of the file: it exists, but can be neither read
    // nor written.
    QVERIFY(QDir().mkpath(iniPath(blocked.toStdString())));
    // Loading copes with the blocked file: its values are the defaults, which the reply below
    // confirms.
    ShutdownParam param;
    const QByteArray osBefore = readIni("ShutdownOSParam.ini");

    // No IniFileWriter is installed here, so the failure is known within the call and comes back
    // as -1. With a writer the same store answers 0 first, as the queued test shows.
    QCOMPARE(param.setShutdownParamDataStr(consoleRecord()), -1);
    QCOMPARE(QString::fromStdString(param.getShutdownParamStr()), DEFAULT_PARAM_REPLY);
    QCOMPARE(param.getShutdownParamData().getWaitTime(), 60);
    // The OS file was written with a wait of 120 and must be back at 60, with its bytes as before.
    // In the other row that path is a directory, so there is nothing to compare.
    if (blocked == "ShutdownUPSParam.ini") {
        QCOMPARE(section("ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM", {{"WAIT_TIME", ""}}),
                 (Map{{"WAIT_TIME", "60"}}));
        QCOMPARE(readIni("ShutdownOSParam.ini"), osBefore);
    }
}

void TestShutdownParam::queuedWriteThatFailsPutsPreviousValuesBack_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("options");
    QTest::newRow("parameters, OS file") << "ShutdownOSParam.ini" << false;
    // The OS file has the new values on the disk until they are put back.
    QTest::newRow("parameters, UPS file") << "ShutdownUPSParam.ini" << false;
    QTest::newRow("options") << "ShutdownOption.ini" << true;
}

void TestShutdownParam::queuedWriteThatFailsPutsPreviousValuesBack()
{
    QFETCH(QString, failing);
    QFETCH(bool, options);
    // Declared before the ShutdownParam and therefore destroyed after it. It is installed first as
    // well, so that the default files already go through the queue.
    IniFileWriter writer;
    writer.install();
    ShutdownParam param;
    // The default files must be on the disk before they are read as the state to return to, and
    // before the fault is armed; otherwise the fault could hit their creation instead of the
    // store.
    writer.waitFor(writer.lastQueued());
    const char *files[] = {"ShutdownOSParam.ini", "ShutdownUPSParam.ini", "ShutdownOption.ini"};
    QMap<QString, QByteArray> before;
    for (const char *file : files)
        before[file] = readIni(file);

    FaultyRename::armFor(FaultyRename::Fault::Fail, failing.toUtf8());
    // Asks the object anew at each call, which the polling comparison below needs in order to see
    // the values change back.
    const auto inForce = [&] {
        return QString::fromStdString(options ? param.getShutdownOptionStr()
                                              : param.getShutdownParamStr());
    };
    if (options) {
        QList<int> flags;
        for (int i = 0; i < 18; ++i)
            flags << 1;
        // Success is answered while the write is still queued, and the new values are in force at
        // once. The failure shows later, when the old ones return.
        QCOMPARE(QString::fromStdString(param.setShutdownOptionDataStr(optionRecord(flags))),
                 QString("RES_SET_SHUTDOWN_OPTION{0}"));
        QCOMPARE(inForce(),
                 QString("RES_GET_SHUTDOWN_OPTION{0}{1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1}"));
    } else {
        QCOMPARE(param.setShutdownParamDataStr(consoleRecord()), 0);
        QCOMPARE(inForce(), QString(CONSOLE_RECORD_REPLY));
    }
    // Polls for up to 10 seconds and runs the event loop between the tries. The expected text is
    // the default reply, since nothing but defaults was in force before the store.
    QTRY_COMPARE_WITH_TIMEOUT(inForce(),
                              QString(options ? DEFAULT_OPTION_REPLY : DEFAULT_PARAM_REPLY), 10000);
    // The wait lets writes that put old values back reach the disk before the files are compared.
    // For the UPS row that includes the OS file, which had been written successfully.
    FaultyRename::arm(FaultyRename::Fault::None);
    writer.waitFor(writer.lastQueued());
    for (const char *file : files)
        QCOMPARE(readIni(file), before[file]);
}

void TestShutdownParam::storedOutOfRangeValuesClampedAtLoad_data()
{
    // The loaded column is the text held in memory after the load, not the number a getter makes
    // of it.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("loaded");

    QTest::newRow("wait above") << "os"
                                << "WAIT_TIME"
                                << "99999"
                                << "36000";
    // A number too large for 32 bits ends at the maximum too; it neither wraps round nor counts as
    // unreadable.
    QTest::newRow("wait beyond 32 bits") << "os"
                                         << "WAIT_TIME"
                                         << "99999999999"
                                         << "36000";
    QTest::newRow("start delay negative") << "os"
                                          << "SHUTDOWN_DELAY_TIME"
                                          << "-5"
                                          << "0";
    // The leading digits decide: 1900x counts as 1900, is above 1800 and is replaced by the plain
    // limit.
    QTest::newRow("OS time above") << "os"
                                   << "SHUTDOWN_EXE_TIME"
                                   << "1900x"
                                   << "1800";
    // 45x counts as 45, which is in range, so the text stays as it is, trailing letter included.
    // Only a value that gets clamped is rewritten.
    QTest::newRow("in range kept as written") << "os"
                                              << "WAIT_TIME"
                                              << "45x"
                                              << "45x";
    QTest::newRow("no number kept") << "os"
                                    << "WAIT_TIME"
                                    << "abc"
                                    << "abc";
    // 99 comes down to 0, the same mode that the store accepts from the console.
    QTest::newRow("mode clamped") << "os"
                                  << "OS_SHUTDOWN_MODE"
                                  << "99"
                                  << "0";
    // This value is far above its default of 2000 and still kept, as a configured completion wait
    // has to survive the load.
    QTest::newRow("completion wait not clamped") << "os"
                                                 << "IN_SHUTDOWN_COMP_RET_MSEC"
                                                 << "5000"
                                                 << "5000";
    QTest::newRow("outlet B above") << "ups"
                                    << "CONCENT_B_OTHER_TIME"
                                    << "20000"
                                    << "16200";
    QTest::newRow("outlet selection above") << "ups"
                                            << "SELECT_UPS_OUTPUT_CONCENT"
                                            << "9"
                                            << "2";
    QTest::newRow("auto stop negative") << "ups"
                                        << "UPS_AUTO_STOP"
                                        << "-1"
                                        << "0";
}

// Clamped in memory only; the file keeps what was written into it.
void TestShutdownParam::storedOutOfRangeValuesClampedAtLoad()
{
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, loaded);

    const std::string name = file == "os" ? "ShutdownOSParam.ini" : "ShutdownUPSParam.ini";
    const QByteArray content = (file == "os" ? "[SHUTDOWN_OS_PARAM]\n" : "[SHUTDOWN_UPS_PARAM]\n") +
                               key.toUtf8() + "=" + value.toUtf8() + "\n";
    writeIni(name, content);
    ShutdownParam param;

    // The copy needs a name of its own: part may refer to a map inside it, so the record has to
    // live as long as part is used.
    const ShutdownParamData data = param.getShutdownParamData();
    const ShutdownParamData::ParamMap &part = file == "os" ? data.osParams() : data.upsParams();
    QCOMPARE(QString::fromStdString(part.at(key.toStdString())), loaded);
    QCOMPARE(readIni(name), content);
}

// Outside the test class because a Qt message handler is a plain function and gets no pointer to
// an object. It keeps its content between rows, so each row has to clear it.
QStringList s_warnings;

// Collects warnings and drops messages of other types for as long as it is installed.
void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        s_warnings << message;
}

void TestShutdownParam::storedOutletATimeSaidAtLoad_data()
{
    // The OS time is 20 in all rows and there is no start delay, so 20 is the lowest effective
    // time. A line is expected when the stored text and the effective time disagree: 5 becomes 20,
    // while 20 stays and is not mentioned.
    QTest::addColumn<QByteArray>("outlets"); // the outlet file's lines; empty: no file
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("replied");

    QTest::newRow("below the OS time") << QByteArray("CONCENT_A_OTHER_TIME=5\n") << 1 << "20";
    QTest::newRow("at the OS time") << QByteArray("CONCENT_A_OTHER_TIME=20\n") << 0 << "20";
    // Outlet A does not stop before outlet B either: 30 would satisfy the OS time of 20 but is
    // raised to B's 60.
    QTest::newRow("below outlet B")
        << QByteArray("CONCENT_A_OTHER_TIME=30\nCONCENT_B_OTHER_TIME=60\n") << 1 << "60";
    // The effective time also has an upper end: 3000 is cut to 1800, although the store accepts
    // larger outlet times.
    QTest::newRow("beyond the longest order")
        << QByteArray("CONCENT_A_OTHER_TIME=3000\n") << 1 << "1800";
    // Text without a number counts as too low and ends at the OS time, with a warning.
    QTest::newRow("no number") << QByteArray("CONCENT_A_OTHER_TIME=abc\n") << 1 << "20";
    // A file the agent writes itself holds the defaults; nobody chose them.
    QTest::newRow("no outlet file") << QByteArray() << 0 << "20";
}

// The shutdown uses the effective time; the file keeps what was written,
// and one line at load says so.
void TestShutdownParam::storedOutletATimeSaidAtLoad()
{
    QFETCH(QByteArray, outlets);
    QFETCH(int, lines);
    QFETCH(QString, replied);
    writeIni("ShutdownOSParam.ini", "[SHUTDOWN_OS_PARAM]\nSHUTDOWN_EXE_TIME=20\n");
    const QByteArray content = "[SHUTDOWN_UPS_PARAM]\n" + outlets;
    if (!outlets.isEmpty())
        writeIni("ShutdownUPSParam.ini", content);

    s_warnings.clear();
    // The handler is swapped for the constructor alone, since the line is expected at load. The
    // previous one is back before the first check, so that failures are reported the usual way.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    ShutdownParam param;
    qInstallMessageHandler(previous);

    // Filtering by the key keeps unrelated warnings out of the count. A wrong count ends the test
    // here, so first() below always has an element.
    QCOMPARE(s_warnings.filter("CONCENT_A_OTHER_TIME=").size(), lines);
    if (lines == 1)
        QVERIFY2(s_warnings.filter("CONCENT_A_OTHER_TIME=")
                     .first()
                     .endsWith("outlet A stops at " + replied + " s"),
                 qPrintable(s_warnings.join('\n')));
    const QString reply = QString::fromStdString(param.getShutdownParamStr());
    // What follows the prefix can be split at the commas, because the index, the one free text,
    // comes last and cannot shift the fields before it. The field looked up is number 9, counted
    // from 0.
    const QString prefix = "RES_GET_SHUTDOWN_PARAM{0}{";
    QVERIFY(reply.startsWith(prefix));
    // Outlet A is the tenth field.
    QCOMPARE(reply.mid(prefix.size()).split(',').value(9), replied);
    // Without a file from the test the object creates its own, so there is no written content to
    // compare with.
    if (!outlets.isEmpty())
        QCOMPARE(readIni("ShutdownUPSParam.ini"), content);
}

void TestShutdownParam::optionStoreRewritesFlagsAndKeepsVersion()
{
    // No BYPASS line: the default answers until the next store adds it.
    writeIni("ShutdownOption.ini", "[SHUTDOWN_OPTION]\nURGENT_SHUTDOWN=1\nVERSION=0.9\n");
    // The file has a line for the first flag alone; the reply still shows the second as 1, which
    // is its default.
    ShutdownParam param;
    QCOMPARE(QString::fromStdString(param.getShutdownOptionStr()), DEFAULT_OPTION_REPLY);
    // The key is missing from the result, so loading did not add the line to the file.
    QCOMPARE(section("ShutdownOption.ini", "SHUTDOWN_OPTION", {{"BYPASS", ""}}), Map());

    // Index 16 is the seventeenth flag, and it appears in that place of the reply below. The
    // second flag is switched off against its default, which shows that an explicit 0 is stored
    // and not taken for a missing value.
    QList<int> flags;
    flags << 1;
    for (int i = 1; i < 18; ++i)
        flags << 0;
    flags[16] = 1; // BYPASS
    QCOMPARE(QString::fromStdString(param.setShutdownOptionDataStr(optionRecord(flags))),
             QString("RES_SET_SHUTDOWN_OPTION{0}"));
    QCOMPARE(QString::fromStdString(param.getShutdownOptionStr()),
             QString("RES_GET_SHUTDOWN_OPTION{0}{1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0}"));
    // The store adds lines for flags the file lacked, while the version stays at 0.9 and is not
    // raised to the 1.0.0 of a new file.
    QCOMPARE(section("ShutdownOption.ini", "SHUTDOWN_OPTION",
                     {{"BYPASS", ""}, {"LACK_OF_REMAINING_UPTIME", ""}, {"VERSION", ""}}),
             (Map{{"BYPASS", "1"}, {"LACK_OF_REMAINING_UPTIME", "0"}, {"VERSION", "0.9"}}));
    QCOMPARE(param.getShutdownOptionData().getBypassFlag(), true);
}

void TestShutdownParam::optionStoreRefusedOrFailedKeepsPrevious_data()
{
    // A record with 2 or -1 is refused although the same texts are tolerated when they come from a
    // file. The last row sends a valid 0, so there the blocked file is the cause of the failure.
    QTest::addColumn<int>("firstFlag");
    QTest::addColumn<bool>("blockFile");
    QTest::newRow("flag 2") << 2 << false;
    QTest::newRow("flag -1") << -1 << false;
    QTest::newRow("write fails") << 0 << true;
}

void TestShutdownParam::optionStoreRefusedOrFailedKeepsPrevious()
{
    QFETCH(int, firstFlag);
    QFETCH(bool, blockFile);
    if (blockFile)
        QVERIFY(QDir().mkpath(iniPath("ShutdownOption.ini")));
    ShutdownParam param;
    // In the blocked row this is the marker of readIni(), and it has to be the same afterwards.
    const QByteArray before = readIni("ShutdownOption.ini");

    QList<int> flags;
    flags << firstFlag;
    // The remaining flags are set to 1, unlike most of the defaults, so a store that went through
    // in part would change the reply.
    for (int i = 1; i < 18; ++i)
        flags << 1;
    // Options report failure inside the reply text, where the parameter store returns a number.
    QCOMPARE(QString::fromStdString(param.setShutdownOptionDataStr(optionRecord(flags))),
             QString("RES_SET_SHUTDOWN_OPTION{-1}"));
    QCOMPARE(QString::fromStdString(param.getShutdownOptionStr()), DEFAULT_OPTION_REPLY);
    QCOMPARE(readIni("ShutdownOption.ini"), before);
}

void TestShutdownParam::optionFlagRead_data()
{
    // The heldAfter column is the text in the record, which can differ from what was put in: a
    // missing or unusable value is replaced by the flag's default.
    QTest::addColumn<QString>("bypass"); // "<missing>": not in the record
    QTest::addColumn<bool>("emptyRecord");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("heldAfter");

    QTest::newRow("missing from a filled record") << "<missing>" << false << false << "0";
    QTest::newRow("empty record") << "<missing>" << true << false << "0";
    QTest::newRow("two counts as on") << "2" << false << true << "2";
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // this counts as 1. The text itself is kept.
    QTest::newRow("blank, digit, letter") << " 1x" << false << true << " 1x";
    // Differs from the parameters, where such a number is cut to the maximum: a flag falls back to
    // its default, here 0.
    QTest::newRow("beyond 32 bits") << "99999999999" << false << false << "0";
    QTest::newRow("negative is on") << "-1" << false << true << "-1";
}

void TestShutdownParam::optionFlagRead()
{
    QFETCH(QString, bypass);
    QFETCH(bool, emptyRecord);
    QFETCH(bool, expected);
    QFETCH(QString, heldAfter);

    ShutdownOptionData::OptionMap values;
    // Another flag in the map separates a record that merely lacks BYPASS from one that is empty;
    // both must end at the default.
    if (!emptyRecord)
        values["URGENT_SHUTDOWN"] = "0";
    if (bypass != "<missing>")
        values["BYPASS"] = bypass.toStdString();
    ShutdownOptionData data(values);
    QCOMPARE(data.getBypassFlag(), expected);
    // at() would throw for a missing key, so this also shows that the record fills in flags it was
    // not given.
    QCOMPARE(QString::fromStdString(data.values().at("BYPASS")), heldAfter);
    // The fallback belongs to each flag: urgent shutdown is on by default.
    ShutdownOptionData empty;
    QCOMPARE(empty.getUrgentShutdownFlag(), true);
    QCOMPARE(empty.getLackofRemainingUpTimeFlag(), true);
    QCOMPARE(empty.getOverLoadCapacityFlag(), false);
}

void TestShutdownParam::debugLogSwitch_data()
{
    // The lines column counts line ends in the log. Two entries are written in each row, so the
    // result is either both or none.
    QTest::addColumn<QByteArray>("osFile"); // empty: no file
    QTest::addColumn<int>("lines");
    QTest::newRow("no file") << QByteArray() << 0;
    QTest::newRow("no log section") << QByteArray("[SHUTDOWN_OS_PARAM]\nWAIT_TIME=60\n") << 0;
    QTest::newRow("switched off") << QByteArray("[SHUTDOWN_LOG_PARAM]\nDBGLOG=0\n") << 0;
    // The switch is compared as a whole text: 11 begins with a 1 and still leaves the log off.
    QTest::newRow("not exactly 1") << QByteArray("[SHUTDOWN_LOG_PARAM]\nDBGLOG=11\n") << 0;
    QTest::newRow("switched on") << QByteArray("[SHUTDOWN_LOG_PARAM]\nDBGLOG=1\n") << 2;
}

void TestShutdownParam::debugLogSwitch()
{
    QFETCH(QByteArray, osFile);
    QFETCH(int, lines);
    if (!osFile.isEmpty())
        writeIni("ShutdownOSParam.ini", osFile);

    {
        // The inner block destroys the logger before the files are read, so nothing it holds back
        // until its end is missed.
        ShutdownLogger logger;
        logger.outputLog(QStringLiteral("first entry"));
        logger.outputLog(QStringLiteral("zweiter Eintrag, ü"));
    }

    const QDir logDir(QString::fromStdString(CommonDirUtils::instance()->getLogDir()));
    QByteArray written;
    // With logging off there may be no matching file at all; the loop then does nothing and the
    // count of 0 still holds.
    for (const QString &name : logDir.entryList({"ShtdnController*.txt"}, QDir::Files)) {
        QFile file(logDir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        written += file.readAll();
    }
    QCOMPARE(written.count('\n'), lines);
    // The entry's text follows a comma and runs up to the line end. The umlaut has to arrive as
    // its two UTF-8 bytes, whatever the locale of the machine.
    if (lines > 0)
        QVERIFY(written.contains(",zweiter Eintrag, \xc3\xbc\n"));
}

// Runs with a QCoreApplication, so no display is needed but there is still an event loop for the
// polling comparison. The moc output is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestShutdownParam)
#include "tst_shutdownparam.moc"
