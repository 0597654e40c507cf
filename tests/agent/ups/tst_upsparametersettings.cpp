/*
 * Runs the UPS settings class and the debug logger against real INI and day files under a
 * temporary root. The set-up step creates that root and names it in VYX_ROOT before a test body
 * builds any object, and the clean-up step deletes it, so files from one test or data row do not
 * reach the next. Tests seed files by hand, call loadAll or create a logger, then compare both the
 * in-memory maps and the text on disk. The disk side goes through a small parser of its own, so a
 * mistake shared by the settings reader and writer can still show up.
 */
#include "CommonDirUtils.h"
#include "LogDB.h"
#include "MessageGrammar.h"
#include "UPSLogger.h"
#include "UPSParameterSettings.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <sys/stat.h>

using Group = std::map<std::string, std::string>;

namespace {
QString iniDir()
{
    return QString::fromStdString(CommonDirUtils::instance()->getIniDir());
}

QString iniPath(const std::string &name)
{
    return iniDir() + "/" + QString::fromStdString(name);
}

// Replaces the whole file, so a test seeds one file with one call. A failing QVERIFY in here
// returns from this helper alone; the calling test carries on, already marked as failed. The file
// is closed when the function ends, so the text is on disk before any settings object reads it.
void writeIni(const std::string &name, const QByteArray &text)
{
    QFile file(iniPath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The key lines of one section of a file, as the file holds them.
Group readSection(const std::string &name, const QString &section)
{
    // A file that cannot be opened gives an empty map, which looks the same as a file without the
    // section.
    Group values;
    QFile file(iniPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return values;
    bool inSection = false;
    for (QByteArray line : file.readAll().split('\n')) {
        // Trimming also removes a carriage return, so CRLF and LF files compare equal.
        line = line.trimmed();
        // A header must match whole, brackets included, and any other header ends the section.
        // Keys split at the first '=': "A=b=c" gives key "A" and value "b=c", "A=" gives an empty
        // value, and a repeated key keeps its last value.
        if (line.startsWith('['))
            inSection = line == "[" + section.toUtf8() + "]";
        else if (inSection && line.contains('='))
            values[line.left(line.indexOf('=')).toStdString()] =
                line.mid(line.indexOf('=') + 1).toStdString();
    }
    return values;
}

// The settings files, without the INI writer's ".back" copies.
QStringList iniFiles()
{
    // Sorting by name lets callers compare with a fixed list. The pattern must match to the end of
    // the name, so "UPSParam.ini.back" is left out.
    return QDir(iniDir()).entryList({"*.ini"}, QDir::Files, QDir::Name);
}

// The complete set of 17 keys, compared as a whole map: an extra key fails a test just as a
// missing or changed one does. A new parameter therefore has to be added here too.
const Group PARAM_DEFAULTS = {
    {"PARAM_CONNECT_IDENTIFY", ""},
    {"PARAM_CONNECT_PORT", ""},
    {"PARAM_CONNECT_UPS_NAME", ""},
    {"PARAM_CONNECT_UPS_SERIAL", ""},
    {"PARAM_SEARCH_COM", ""},
    {"PARAM_DATA_LOG_RECODE_TERM", "15"},
    {"PARAM_DATA_LOG_RECODE_INT_NORMAL", "60"},
    {"PARAM_DATA_LOG_RECODE_INT_BACK", "10"},
    {"PARAM_USED_START_DATE", ""},
    {"PARAM_NEXT_BATTERY_REPLACE_DATE", ""},
    {"PARAM_DATA_SYNC_PRIORITY", "0"},
    {"PARAM_DATA_MAX_BACKUP_TIME", "0"},
    {"PARAM_DATA_CMD_ON_START_DELAY", ""},
    {"PARAM_DATA_OBSERVE_TIMER_VALUE", "2000"},
    {"PARAM_DATA_SYNC_TIMER_VALUE", "1800000"},
    {"PARAM_DATA_COMSEARCH_TYPE", "1"},
    {"VERSION", "1.0.0"},
};

// Apart from VERSION the values are empty, yet the keys are expected in the file as "KEY=" lines,
// since readSection skips a line without '='.
const Group SET_DATA_DEFAULTS = {
    {"SET_DATA_BUZZER", ""},
    {"SET_DATA_BATTERY_LIFE_TEST", ""},
    {"SET_DATA_OUTPUT_VOLTAGE", ""},
    {"SET_DATA_INPUT_SENSITIVITY", ""},
    {"SET_DATA_BATTERY_REPLACE_DATE", ""},
    {"SET_DATA_AUTO_REBOOT", ""},
    {"SET_DATA_DELAY_START", ""},
    {"SET_DATA_REBOOT_BATTERY_LEVEL", ""},
    {"SET_DATA_ON_A_DELAY", ""},
    {"SET_DATA_ON_B_DELAY", ""},
    {"SET_DATA_ON_C_DELAY", ""},
    {"SET_DATA_COLD_START", ""},
    {"SET_DATA_OUTLET_B", ""},
    {"SET_DATA_OUTLET_C", ""},
    {"VERSION", "1.0.0"},
};

// The text of the day file of a local date in a store of the log directory.
QString dayFile(const QString &prefix, const QDate &day)
{
    // The name holds month and day but no year: 5 March with prefix "UPSController" gives
    // "UPSController0305.txt".
    return QString::fromStdString(CommonDirUtils::instance()->getLogDir()) + "/" + prefix +
           day.toString("MMdd") + ".txt";
}

// Creates the file if needed; append mode leaves existing content alone.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
}
} // namespace

Q_DECLARE_METATYPE(Group)

class TestUPSParameterSettings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row, so every row
    // starts with an empty root.
    void init();
    void cleanup();

    void firstStartCreatesTheTwoFiles();
    void partialFileIsCompletedOnWrite();
    void handWrittenKeysSurviveRewrites();
    void factoryDefaultsReplaceBuiltIns();
    void upsDataRoundTrip();
    void refusesLineBreaksWhole();
    void comSearchHandOff_data();
    void comSearchHandOff();
    void comSearchReplacesOlderAsideFile();

    void debugLogSwitches_data();
    void debugLogSwitches();
    void debugLogTermKeepsDays_data();
    void debugLogTermKeepsDays();

private:
    // Held by pointer because a new directory is needed per test; it is null between tests.
    QTemporaryDir *m_root = nullptr;
};

void TestUPSParameterSettings::init()
{
    m_root = new QTemporaryDir(QDir::tempPath() + "/ups.XXXXXX");
    QVERIFY(m_root->isValid());
    // Has to be set before a test builds a settings object or logger, since their files are looked
    // for below this root.
    qputenv("VYX_ROOT", m_root->path().toUtf8());
}

void TestUPSParameterSettings::cleanup()
{
    // Deleting the QTemporaryDir also removes the directory with everything the test wrote.
    delete m_root;
    m_root = nullptr;
}

void TestUPSParameterSettings::firstStartCreatesTheTwoFiles()
{
    UPSParameterSettings settings;
    QVERIFY(settings.loadAll());
    QCOMPARE(iniFiles(), (QStringList{"UPSData.ini", "UPSParam.ini"}));
    // The same defaults are checked twice, on disk here and in memory below, because loadAll has
    // to fill both.
    QCOMPARE(readSection(UPS_PARAM_FILE_NAME, "UPS_PARAM"), PARAM_DEFAULTS);
    QCOMPARE(readSection(UPS_SET_DATA_FILE_NAME, "UPS_SET_DATA"), SET_DATA_DEFAULTS);
    QCOMPARE(settings.getUPSParam(), PARAM_DEFAULTS);
    QCOMPARE(settings.getUPSData(), SET_DATA_DEFAULTS);
    // The factory defaults are a separate map: the delay is "5" there while SET_DATA_DELAY_START
    // in the UPS data stays empty.
    QCOMPARE(settings.getUPSDefaultParam().at("DEFAULT_DATA_DELAY_START"), std::string("5"));
    QCOMPARE(settings.getUPSDefaultParam().count("VERSION"), size_t(0));

    struct stat st;
    QCOMPARE(::stat(iniPath(UPS_PARAM_FILE_NAME).toUtf8().constData(), &st), 0);
    // The mask drops the file type bits but keeps setuid, setgid and sticky, so the mode must be
    // exactly rw-r--r--.
    QCOMPARE(st.st_mode & 07777, mode_t(0644));

    // A second start reads what the first wrote and creates nothing more.
    UPSParameterSettings again;
    QVERIFY(again.loadAll());
    QCOMPARE(iniFiles(), (QStringList{"UPSData.ini", "UPSParam.ini"}));
    QCOMPARE(again.getUPSParam(), PARAM_DEFAULTS);
}

void TestUPSParameterSettings::partialFileIsCompletedOnWrite()
{
    // Two of the 17 keys are present. In memory the other 15 must come from the built-in defaults.
    writeIni(UPS_PARAM_FILE_NAME, "[UPS_PARAM]\nPARAM_DATA_LOG_RECODE_TERM=4\n"
                                  "PARAM_SEARCH_COM=COM:/dev/ttyS0\n");
    UPSParameterSettings settings;
    QVERIFY(settings.loadAll());
    Group expected = PARAM_DEFAULTS;
    expected["PARAM_DATA_LOG_RECODE_TERM"] = "4";
    expected["PARAM_SEARCH_COM"] = "COM:/dev/ttyS0";
    QCOMPARE(settings.getUPSParam(), expected);
    // Reading does not complete the file.
    QCOMPARE(readSection(UPS_PARAM_FILE_NAME, "UPS_PARAM").size(), size_t(2));

    Group changed = settings.getUPSParam();
    changed["PARAM_DATA_SYNC_PRIORITY"] = "1";
    settings.setUPSParam(changed);
    QVERIFY(settings.writeUPSParamFile());
    // One write brings the file from two keys to the full set, including the changed priority.
    QCOMPARE(readSection(UPS_PARAM_FILE_NAME, "UPS_PARAM"), changed);
}

void TestUPSParameterSettings::handWrittenKeysSurviveRewrites()
{
    // These two keys are read by the logger and are not part of the map from getUPSParam. The
    // write must therefore merge into the existing file; rebuilding it from the map would drop
    // them and reset the log switches.
    writeIni(UPS_PARAM_FILE_NAME, "[UPS_PARAM]\nPARAM_OUTPUT_DEV_LOG=1\nPARAM_OUTPUT_LOGTERM=3\n");
    UPSParameterSettings settings;
    QVERIFY(settings.loadAll());
    QCOMPARE(settings.getUPSParam().count("PARAM_OUTPUT_DEV_LOG"), size_t(0));
    Group changed = settings.getUPSParam();
    changed["PARAM_CONNECT_PORT"] = "USB1";
    settings.setUPSParam(changed);
    QVERIFY(settings.writeUPSParamFile());
    const Group file = readSection(UPS_PARAM_FILE_NAME, "UPS_PARAM");
    QCOMPARE(file.at("PARAM_OUTPUT_DEV_LOG"), std::string("1"));
    QCOMPARE(file.at("PARAM_OUTPUT_LOGTERM"), std::string("3"));
    QCOMPARE(file.at("PARAM_CONNECT_PORT"), std::string("USB1"));
}

void TestUPSParameterSettings::factoryDefaultsReplaceBuiltIns()
{
    // The file overrides one known key and adds an unknown one. The known one changes from "5" to
    // "9", the recode term keeps its built-in "15", and the total stays at 15 keys because the
    // unknown one is not taken in.
    writeIni(UPS_DEFAULT_DATA_FILE_NAME, "[UPS_DEFAULT_PARAM]\nDEFAULT_DATA_DELAY_START=9\n"
                                         "UNKNOWN_KEY=1\n");
    UPSParameterSettings settings;
    QVERIFY(settings.loadAll());
    const Group defaults = settings.getUPSDefaultParam();
    QCOMPARE(defaults.at("DEFAULT_DATA_DELAY_START"), std::string("9"));
    QCOMPARE(defaults.at("DEFAULT_PARAM_DATA_LOG_RECODE_TERM"), std::string("15"));
    QCOMPARE(defaults.count("UNKNOWN_KEY"), size_t(0));
    QCOMPARE(defaults.size(), size_t(15));
    // The factory file is only read.
    QCOMPARE(readSection(UPS_DEFAULT_DATA_FILE_NAME, "UPS_DEFAULT_PARAM").size(), size_t(2));
}

// The inner scope destroys the first object before the second is created, so the values can reach
// the second one through the file alone. The text ".5" must come back unchanged, not reformatted
// as a number. An unknown key reads as an empty string.
void TestUPSParameterSettings::upsDataRoundTrip()
{
    {
        UPSParameterSettings settings;
        QVERIFY(settings.loadAll());
        Group data = settings.getUPSData();
        data[UPS_SET_DATA_OUTLET_B] = SET_DATA_ON;
        data[UPS_SET_DATA_ON_A_DELAY] = ".5";
        settings.setUPSData(data);
        QVERIFY(settings.writeUPSDataFile());
        QCOMPARE(settings.getUPSDataValue(UPS_SET_DATA_OUTLET_B), std::string("1"));
        QCOMPARE(settings.getUPSDataValue("NO_SUCH_KEY"), std::string());
    }
    UPSParameterSettings next;
    QVERIFY(next.loadAll());
    QCOMPARE(next.getUPSDataValue(UPS_SET_DATA_OUTLET_B), std::string("1"));
    QCOMPARE(next.getUPSDataValue(UPS_SET_DATA_ON_A_DELAY), std::string(".5"));
}

void TestUPSParameterSettings::refusesLineBreaksWhole()
{
    UPSParameterSettings settings;
    QVERIFY(settings.loadAll());
    Group param = settings.getUPSParam();
    param[UPS_PARAM_CONNECT_PORT] = "USB2";
    // Written as it stands, this value would become two lines, and the second would be read back
    // as a setting of its own.
    param[UPS_PARAM_CONNECT_UPS_NAME] = "Model\nPARAM_DATA_SYNC_PRIORITY=1";
    settings.setUPSParam(param);
    QVERIFY(!settings.writeUPSParamFile());
    // The port "USB2" in the same map is valid, yet it must not reach the file either: one bad
    // value refuses the whole write.
    QCOMPARE(readSection(UPS_PARAM_FILE_NAME, "UPS_PARAM"), PARAM_DEFAULTS);
}

void TestUPSParameterSettings::comSearchHandOff_data()
{
    QTest::addColumn<QByteArray>("comSearch");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("port");
    // UPSParam.ini holds kind 2 and port COM:/dev/ttyS1 before the start.
    QTest::newRow("both taken") << QByteArray("KIND_OF_COMSEARCH=0\nCOMPORT=COM:/dev/ttyUSB0\n")
                                << "0"
                                << "COM:/dev/ttyUSB0";
    // A key that is present but empty overwrites the port, unlike an absent key, which leaves it
    // alone.
    QTest::newRow("empty port empties") << QByteArray("KIND_OF_COMSEARCH=1\nCOMPORT=\n") << "1"
                                        << "";
    QTest::newRow("missing kind keeps kind") << QByteArray("COMPORT=COM:/dev/ttyS4\n") << "2"
                                             << "COM:/dev/ttyS4";
    QTest::newRow("missing port keeps port") << QByteArray("KIND_OF_COMSEARCH=0\n") << "0"
                                             << "COM:/dev/ttyS1";
    // The two keys are judged separately: kind 7 is dropped and the old 2 stays, while the port
    // from the same file is still taken.
    QTest::newRow("unknown kind ignored")
        << QByteArray("KIND_OF_COMSEARCH=7\nCOMPORT=COM:/dev/ttyS2\n") << "2"
        << "COM:/dev/ttyS2";
    QTest::newRow("kind not a number ignored") << QByteArray("KIND_OF_COMSEARCH=one\n") << "2"
                                               << "COM:/dev/ttyS1";
    QTest::newRow("empty file") << QByteArray() << "2"
                                << "COM:/dev/ttyS1";
}

void TestUPSParameterSettings::comSearchHandOff()
{
    QFETCH(QByteArray, comSearch);
    QFETCH(QString, kind);
    QFETCH(QString, port);
    writeIni(UPS_PARAM_FILE_NAME,
             "[UPS_PARAM]\nPARAM_DATA_COMSEARCH_TYPE=2\nPARAM_SEARCH_COM=COM:/dev/ttyS1\n");
    // The header and VERSION are added to every row, so the "empty file" row still has a section,
    // just without the two keys.
    writeIni(UPS_COM_DATA_FILE_NAME, "[COMSEARCH]\n" + comSearch + "VERSION=1.0.0\n");

    UPSParameterSettings settings;
    QVERIFY(settings.loadAll());
    const Group param = settings.getUPSParam();
    QCOMPARE(QString::fromStdString(param.at(UPS_PARAM_DATA_COMSEARCH_TYPE)), kind);
    QCOMPARE(QString::fromStdString(param.at(UPS_PARAM_SEARCH_COM)), port);
    // The values taken over must already be in UPSParam.ini after loadAll, without a separate
    // write call. The hand-off file is set aside afterwards, so values kept in memory alone would
    // be lost at the next start.
    const Group file = readSection(UPS_PARAM_FILE_NAME, "UPS_PARAM");
    QCOMPARE(QString::fromStdString(file.at(UPS_PARAM_DATA_COMSEARCH_TYPE)), kind);
    QCOMPARE(QString::fromStdString(file.at(UPS_PARAM_SEARCH_COM)), port);

    QVERIFY(!QFile::exists(iniPath(UPS_COM_DATA_FILE_NAME)));
    QVERIFY(QFile::exists(iniPath("_ComSearch.ini")));

    // Nothing is taken over again at the next start.
    Group later = param;
    // If the aside file were read again, this newer port would be replaced by the one from the
    // data row.
    later[UPS_PARAM_SEARCH_COM] = "COM:/dev/ttyS9";
    settings.setUPSParam(later);
    QVERIFY(settings.writeUPSParamFile());
    UPSParameterSettings next;
    QVERIFY(next.loadAll());
    QCOMPARE(next.getUPSParam().at(UPS_PARAM_SEARCH_COM), std::string("COM:/dev/ttyS9"));
}

void TestUPSParameterSettings::comSearchReplacesOlderAsideFile()
{
    // The aside name is already occupied here. QFile::rename does not overwrite an existing
    // target, so this case needs its own check: the old content must give way to the new.
    writeIni("_ComSearch.ini", "[COMSEARCH]\nCOMPORT=old\n");
    writeIni(UPS_COM_DATA_FILE_NAME, "[COMSEARCH]\nCOMPORT=new\n");
    UPSParameterSettings settings;
    QVERIFY(settings.loadAll());
    QCOMPARE(readSection("_ComSearch.ini", "COMSEARCH").at("COMPORT"), std::string("new"));
    QVERIFY(!QFile::exists(iniPath(UPS_COM_DATA_FILE_NAME)));
    QCOMPARE(settings.getUPSParam().at(UPS_PARAM_SEARCH_COM), std::string("new"));
}

void TestUPSParameterSettings::debugLogSwitches_data()
{
    QTest::addColumn<QByteArray>("param");
    QTest::addColumn<bool>("info");
    QTest::addColumn<bool>("dev");
    QTest::addColumn<int>("term");
    // An empty array makes the test write no file at all.
    QTest::newRow("no file") << QByteArray() << true << false << 7;
    QTest::newRow("keys absent") << QByteArray("[UPS_PARAM]\nVERSION=1.0.0\n") << true << false
                                 << 7;
    QTest::newRow("both on") << QByteArray("[UPS_PARAM]\nPARAM_OUTPUT_INFO_LOG=1\n"
                                           "PARAM_OUTPUT_DEV_LOG=1\nPARAM_OUTPUT_LOGTERM=30\n")
                             << true << true << 30;
    // An absent info switch counts as on, but once the key is present anything other than "1"
    // turns it off.
    QTest::newRow("2 is off") << QByteArray("[UPS_PARAM]\nPARAM_OUTPUT_INFO_LOG=2\n") << false
                              << false << 7;
    QTest::newRow("on is off") << QByteArray("[UPS_PARAM]\nPARAM_OUTPUT_INFO_LOG=on\n"
                                             "PARAM_OUTPUT_DEV_LOG=yes\n")
                               << false << false << 7;
    // Text that is not a number gives 0, not the 7 used when the key is absent.
    QTest::newRow("term not a number")
        << QByteArray("[UPS_PARAM]\nPARAM_OUTPUT_LOGTERM=x\n") << true << false << 0;
    // The term is held within 0 to 243: 400 becomes 243 and -3 becomes 0.
    QTest::newRow("term clamped high")
        << QByteArray("[UPS_PARAM]\nPARAM_OUTPUT_LOGTERM=400\n") << true << false << 243;
    QTest::newRow("term clamped low")
        << QByteArray("[UPS_PARAM]\nPARAM_OUTPUT_LOGTERM=-3\n") << true << false << 0;
}

void TestUPSParameterSettings::debugLogSwitches()
{
    QFETCH(QByteArray, param);
    QFETCH(bool, info);
    QFETCH(bool, dev);
    QFETCH(int, term);
    if (!param.isEmpty())
        writeIni(UPS_PARAM_FILE_NAME, param);
    // The logger takes its switches from the file when it is created, so the file has to be
    // written first.
    UPSLogger logger;
    QCOMPARE(logger.isInfoLogOn(), info);
    QCOMPARE(logger.isDevLogOn(), dev);
    QCOMPARE(logger.logTerm(), term);

    logger.outputLogInfo("[INFO] info line");
    logger.outputLogUtil(std::string("detail line"));
    LogDB store(CommonDirUtils::instance()->getLogDir() + "/UPSController");
    QString today;
    for (const std::string &line : store.Dump(GetNowTime()))
        today += QString::fromStdString(line) + "\n";
    // The leading comma and the trailing newline make the message match as the complete last field
    // of a line, not as part of a longer one.
    QCOMPARE(today.contains(",[INFO] info line\n"), info);
    QCOMPARE(today.contains(",detail line\n"), dev);
}

void TestUPSParameterSettings::debugLogTermKeepsDays_data()
{
    QTest::addColumn<int>("term");
    QTest::addColumn<int>("keptDays"); // today and the days before it
    // The kept count is the term plus two: term 0 leaves 2 files and term 7 leaves 9.
    QTest::newRow("0 keeps today and yesterday") << 0 << 2;
    QTest::newRow("default 7") << 7 << 9;
}

void TestUPSParameterSettings::debugLogTermKeepsDays()
{
    QFETCH(int, term);
    QFETCH(int, keptDays);
    writeIni(UPS_PARAM_FILE_NAME,
             "[UPS_PARAM]\nPARAM_OUTPUT_LOGTERM=" + QByteArray::number(term) + "\n");
    const QDate today = QDate::currentDate();
    CommonDirUtils::instance()->getLogDir();
    // Three files more than should survive. With term 7 the offsets run from 0 to 11; 0 to 8 must
    // stay and 9 to 11 must go.
    for (int i = 0; i < keptDays + 3; ++i)
        touch(dayFile("UPSController", today.addDays(-i)));
    // Old enough to be deleted if it belonged to the UPSController store (10 days back with term
    // 7), so it shows that truncation goes by the file prefix.
    touch(dayFile("OtherStore", today.addDays(-keptDays - 1)));

    UPSLogger logger; // truncates when it is created
    for (int i = 0; i < keptDays + 3; ++i)
        QVERIFY2(QFile::exists(dayFile("UPSController", today.addDays(-i))) == (i < keptDays),
                 qPrintable(QString::number(i)));
    QVERIFY(QFile::exists(dayFile("OtherStore", today.addDays(-keptDays - 1))));
}

QTEST_GUILESS_MAIN(TestUPSParameterSettings)
#include "tst_upsparametersettings.moc"
