/*
 * Checks how SystemInfoSettings loads, clamps and saves its INI files, comparing whole files byte
 * for byte. Each test function gets an empty temporary root from init(), which cleanup() deletes
 * again, so no file passes from one test to the next. Tests that need stored content write it with
 * writeIni() before the settings object loads it, then compare the groups in memory with the text
 * that readIni() finds on disk. Memory and file may differ on purpose: defaults and clamped
 * numbers reach the disk at the next write.
 */
#include "IniFiles.h"
#include "SystemInfoSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {
using Group = SystemInfoSettings::Group;

// The expected text is exact: keys in alphabetical order, one per line, and a blank line after the
// section. A changed default, a new key or another order breaks the comparisons below.
const QByteArray NETWORK_DEFAULT = "[NETWORK_SETTING]\n"
                                   "AGENT_PORT=50001\n"
                                   "DATA_UPDATE_TIME=30\n"
                                   "IS_BLOCK_REMOTE_ACCESS=0\n"
                                   "IS_BROADCAST=1\n"
                                   "LOGOUT_TIME=30\n"
                                   "VERSION=1.0.0\n"
                                   "\n";
const QByteArray SEARCH_COM_DEFAULT = "[SERACH_COM]\n"
                                      "COM_PORT=1\n"
                                      "VERSION=1.0.0\n"
                                      "\n";
const QByteArray ADMIN_DEFAULT = "[ADMIN_INFO]\n"
                                 "ADMIN_INFO=\n"
                                 "DBGLOG=0\n"
                                 "LOCATION=\n"
                                 "TEL_NUMBER=\n"
                                 "VERSION=1.0.0\n"
                                 "\n";

} // namespace

// Qt Test runs each private slot as a test, except init() and cleanup(), which it calls around
// each one, and the _data() slot, which supplies rows to the slot of the same name.
class TestSystemInfoSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartCreatesDefaultFiles();
    void partialFileGivesDefaultsAndStaysOnDisk();
    void writeKeepsForeignKeysAndSections();
    void storedNumbersClampedAtLoad_data();
    void storedNumbersClampedAtLoad();
    void unwritableValueLeavesFileWhole();
    void unreadableFileKeepsMemory();

private:
    std::unique_ptr<QTemporaryDir> root;
};

void TestSystemInfoSettings::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // The root has to be in the environment before a settings object or iniPath() is used, since
    // the tests count on both meeting in this directory.
    qputenv("VYX_ROOT", root->path().toUtf8());
}

void TestSystemInfoSettings::cleanup()
{
    // Destroying the QTemporaryDir removes the directory with everything the test wrote.
    root.reset();
}

void TestSystemInfoSettings::firstStartCreatesDefaultFiles()
{
    SystemInfoSettings settings;
    settings.initSystemInfoSettings();

    QCOMPARE(readIni(SYSTEMINFO_NETWORK_SETTING_FILE_NAME), NETWORK_DEFAULT);
    QCOMPARE(readIni(SYSTEMINFO_SEARCH_COM_FILE_NAME), SEARCH_COM_DEFAULT);
    QCOMPARE(readIni(SYSTEMINFO_ADMIN_INFO_FILE_NAME), ADMIN_DEFAULT);
    for (const std::string &name :
         {SYSTEMINFO_NETWORK_SETTING_FILE_NAME, SYSTEMINFO_SEARCH_COM_FILE_NAME,
          SYSTEMINFO_ADMIN_INFO_FILE_NAME}) {
        struct stat st;
        QCOMPARE(::stat(iniPath(name).toLocal8Bit().constData(), &st), 0);
        // The mask 07777 keeps the set-id and sticky bits in the comparison along with the
        // permissions, so the mode has to be exactly 0644.
        QCOMPARE(st.st_mode & 07777, mode_t(0644));
    }
    QCOMPARE(settings.getAdminInfoData().at(KEY_UI_LOG_PARAM_DEBUG), DBGLOG_OFF);

    // A second start reads what the first wrote.
    SystemInfoSettings again;
    again.initSystemInfoSettings();
    QCOMPARE(again.getNetworkSettingData(), settings.getNetworkSettingData());
    QCOMPARE(readIni(SYSTEMINFO_NETWORK_SETTING_FILE_NAME), NETWORK_DEFAULT);
}

void TestSystemInfoSettings::partialFileGivesDefaultsAndStaysOnDisk()
{
    // One key of six is stored. Its value, 50100, differs from the default 50001, so the test can
    // tell a loaded value from a filled-in one.
    const QByteArray partial = "[NETWORK_SETTING]\nAGENT_PORT=50100\n";
    writeIni(SYSTEMINFO_NETWORK_SETTING_FILE_NAME, partial);

    SystemInfoSettings settings;
    settings.initSystemInfoSettings();

    const Group network = settings.getNetworkSettingData();
    QCOMPARE(network.at(KEY_AGENT_PORT), std::string("50100"));
    QCOMPARE(network.at(KEY_LOGOUT_TIME), std::string("30"));
    QCOMPARE(network.at(KEY_DATA_UPDATE_TIME), std::string("30"));
    QCOMPARE(network.at(KEY_IS_BRODCAST), std::string("1"));
    QCOMPARE(network.at(KEY_NET_INI_VERSION), std::string("1.0.0"));
    QCOMPARE(readIni(SYSTEMINFO_NETWORK_SETTING_FILE_NAME), partial);

    // The first write fills it up.
    QVERIFY(settings.writeNetworkSetting());
    // The replacement works on a copy of the constant. The expected file is thus the full default
    // text with 50100 as port, the other five lines being filled in by the write.
    QCOMPARE(readIni(SYSTEMINFO_NETWORK_SETTING_FILE_NAME),
             QByteArray(NETWORK_DEFAULT).replace("50001", "50100"));
}

void TestSystemInfoSettings::writeKeepsForeignKeysAndSections()
{
    writeIni(SYSTEMINFO_NETWORK_SETTING_FILE_NAME,
             "[NETWORK_SETTING]\nAGENT_PORT=50001\nEXTRA_KEY=kept\n[OTHER]\nA=1\n");

    SystemInfoSettings settings;
    settings.initSystemInfoSettings();
    // The unknown key is not offered to callers, yet it must survive in the file, so a write
    // cannot simply dump the group held in memory.
    QVERIFY(!settings.getNetworkSettingData().count("EXTRA_KEY"));

    Group network = settings.getNetworkSettingData();
    network[KEY_LOGOUT_TIME] = "45";
    settings.setNetworkSettingData(network);
    QVERIFY(settings.writeNetworkSetting());
    // The second write starts from the file the first one made, so foreign content must survive a
    // rewrite of the code's own output too.
    QVERIFY(settings.writeNetworkSetting());

    const QByteArray text = readIni(SYSTEMINFO_NETWORK_SETTING_FILE_NAME);
    QVERIFY2(text.contains("EXTRA_KEY=kept\n"), text.constData());
    QVERIFY2(text.contains("[OTHER]\nA=1\n"), text.constData());
    QVERIFY2(text.contains("LOGOUT_TIME=45\n"), text.constData());
}

void TestSystemInfoSettings::storedNumbersClampedAtLoad_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("loaded");
    // The last column tells whether loading logs a warning. It goes with a changed value: 70000
    // becomes 65535 and warns, while 0 is a valid port and stays silent.
    QTest::addColumn<bool>("warned");
    QTest::newRow("port above") << "AGENT_PORT"
                                << "70000"
                                << "65535" << true;
    QTest::newRow("port negative") << "AGENT_PORT"
                                   << "-1"
                                   << "0" << true;
    QTest::newRow("port zero") << "AGENT_PORT"
                               << "0"
                               << "0" << false;
    QTest::newRow("logoff zero") << "LOGOUT_TIME"
                                 << "0"
                                 << "10" << true;
    // Twenty digits do not fit into 64 bits, so this row covers a number that overflows on
    // conversion. It must end at the upper limit, 60, and not at some wrapped value.
    QTest::newRow("logoff huge") << "LOGOUT_TIME"
                                 << "99999999999999999999"
                                 << "60" << true;
    QTest::newRow("logoff in range") << "LOGOUT_TIME"
                                     << "60"
                                     << "60" << false;
    QTest::newRow("update below") << "DATA_UPDATE_TIME"
                                  << "5"
                                  << "10" << true;
    QTest::newRow("broadcast 2") << "IS_BROADCAST"
                                 << "2"
                                 << "1" << true;
    QTest::newRow("block -3") << "IS_BLOCK_REMOTE_ACCESS"
                              << "-3"
                              << "0" << true;
    // Text that is not a number is neither clamped nor replaced by the default; it is loaded as it
    // stands.
    QTest::newRow("no number") << "AGENT_PORT"
                               << "abc"
                               << "abc" << false;
}

void TestSystemInfoSettings::storedNumbersClampedAtLoad()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, loaded);
    QFETCH(bool, warned);
    const QByteArray content = "[NETWORK_SETTING]\n" + key.toUtf8() + "=" + stored.toUtf8() + "\n";
    writeIni(SYSTEMINFO_NETWORK_SETTING_FILE_NAME, content);

    // The expectation must be registered before loading, as that is when the warning appears. Qt
    // Test fails the row if the announced message never comes.
    if (warned)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("SystemInfoNetworkSetting.ini: " + key + "=.*"));
    SystemInfoSettings settings;
    settings.initSystemInfoSettings();

    QCOMPARE(QString::fromStdString(settings.getNetworkSettingData().at(key.toStdString())),
             loaded);
    // Clamped in memory only; the file changes at the next write.
    QCOMPARE(readIni(SYSTEMINFO_NETWORK_SETTING_FILE_NAME), content);
}

void TestSystemInfoSettings::unwritableValueLeavesFileWhole()
{
    SystemInfoSettings settings;
    settings.initSystemInfoSettings();

    Group admin = settings.getAdminInfoData();
    // This value alone could be written. It is changed together with the bad one so that a
    // half-done save would show up as "Alice" in the file.
    admin[KEY_ADMIN_INFO] = "Alice";
    // Written as it is, the line break would end the value and turn the rest into a section header
    // of its own.
    admin[KEY_TEL_NUMBER] = "123\n[NETWORK_SETTING]";
    settings.setAdminInfoData(admin);
    QVERIFY(!settings.writeAdminInfo());
    QCOMPARE(readIni(SYSTEMINFO_ADMIN_INFO_FILE_NAME), ADMIN_DEFAULT);
}

void TestSystemInfoSettings::unreadableFileKeepsMemory()
{
    // A directory where the file belongs cannot be opened as a file.
    QVERIFY(QDir().mkpath(iniPath(SYSTEMINFO_SEARCH_COM_FILE_NAME)));

    SystemInfoSettings settings;
    // The group is filled without a file here, because the directory in the file's place leaves
    // nothing to load from.
    settings.createDefaultSearchCom();
    Group changed = settings.getSearchComData();
    // The port 7 differs from the default 1, so the last comparison would notice a failed read
    // that resets the group.
    changed[KEY_COM_PORT] = "7";
    settings.setSearchComData(changed);
    QVERIFY(!settings.readSearchCom());
    QVERIFY(!settings.writeSearchCom());
    QCOMPARE(settings.getSearchComData(), changed);
}

QTEST_GUILESS_MAIN(TestSystemInfoSettings)
#include "tst_systeminfosettings.moc"
