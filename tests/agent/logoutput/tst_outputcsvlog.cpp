/*
 * Checks how CSV lines of power readings and events become tab-separated log text, first as
 * strings and finally as a file on disk. The converters get a date and a path, which stays a dummy
 * except in the test that writes. Event texts and column titles come from the translators
 * installed in the application at the moment of the call, so that is state every test shares.
 * Tests that expect bare message keys therefore need both translators removed, while the language
 * tests install a pair, compare and remove it again.
 */
#include "AgentTranslations.h"
#include "CommonTranslations.h"
#include "ImportTranslation.h"
#include "LogOutputFixture.h"
#include "OutputCSVDataLog.h"
#include "OutputCSVEventLog.h"
#include "OutputLogUtils.h"

#include <QCoreApplication>

using namespace LogOutputFixture;

class TestOutputCSVLog : public QObject
{
    Q_OBJECT

private:
    // The application keeps only pointers to installed translators and does not own them, so these
    // are members that outlive each test function.
    ImportTranslation own;
    ImportTranslation events;

    // Switches both catalogues to one locale. The old pair is taken out before loading, so the
    // same two objects can be refilled and are not installed twice; removing one that was not
    // installed does no harm.
    void install(const QString &locale)
    {
        QCoreApplication::removeTranslator(&own);
        QCoreApplication::removeTranslator(&events);
        QVERIFY(own.loadLanguageFile("Sentrel_", locale));
        QVERIFY(events.loadLanguageFile("logResource_", locale));
        QCoreApplication::installTranslator(&own);
        QCoreApplication::installTranslator(&events);
    }
    // Returns lookups to the bare keys that the tests without a catalogue compare against.
    void uninstall()
    {
        QCoreApplication::removeTranslator(&own);
        QCoreApplication::removeTranslator(&events);
    }

private slots:
    void initTestCase()
    {
        useRoot();
        initCommonTranslations();
        initAgentTranslations();
    }

    // Of the nine values, the fifth, seventh and ninth are whole numbers and the others are
    // tenths: 1005 gives 100.5 and 312 gives 31.2, but 25 stays 25.
    void dataValues_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("fields");
        QTest::newRow("typical") << "1005,1003,600,599,25,312,120,273,100"
                                 << "100.5\t100.3\t60.0\t59.9\t25\t31.2\t120\t27.3\t100";
        // The sign needs its own row: -5 divided by 10 as an integer is 0, which would lose the
        // minus of -0.5.
        QTest::newRow("negative tenths") << "-5,-5,-5,-5,-5,-5,-5,-5,-5"
                                         << "-0.5\t-0.5\t-0.5\t-0.5\t-5\t-0.5\t-5\t-0.5\t-5";
        QTest::newRow("zero") << "0,0,0,0,0,0,0,0,0"
                              << "0.0\t0.0\t0.0\t0.0\t0\t0.0\t0\t0.0\t0";
        // 0x10 is read as hexadecimal, 16 tenths, hence 1.6; 123456789012 does not fit in 32 bits
        // and must still come out whole.
        QTest::newRow("hex and large") << "0x10,1,1,1,123456789012,1,1,1,1"
                                       << "1.6\t0.1\t0.1\t0.1\t123456789012\t0.1\t1\t0.1\t1";
    }
    // The quoted id after the time is required in the input but does not appear in the output.
    void dataValues()
    {
        QFETCH(QString, values);
        QFETCH(QString, fields);
        OutputCSVDataLog log("unused", "2017-03-14");
        const std::string line = "2017-03-14 10:15:00.250,\"USB1\"," + str(values);
        QCOMPARE(QString::fromStdString(log.convToLogFormat(line)),
                 "2017-03-14 10:15:00.250\t" + fields);
    }

    // The first column picks the converter: false for data, true for events. Each row breaks one
    // rule of the line format, and the answer must be an empty string.
    void unparsableRecords_data()
    {
        QTest::addColumn<bool>("event");
        QTest::addColumn<QString>("line");
        QTest::newRow("data: eight values")
            << false << "2017-03-14 10:15:00.250,\"U\",1,2,3,4,5,6,7,8";
        QTest::newRow("data: bad time")
            << false << "2017/03/14 10:15:00.250,\"U\",1,2,3,4,5,6,7,8,9";
        QTest::newRow("data: unquoted id")
            << false << "2017-03-14 10:15:00.250,U,1,2,3,4,5,6,7,8,9";
        QTest::newRow("event: open quote") << true << "2017-03-14 10:15:00.250,1003,\"abc";
        QTest::newRow("event: no id") << true << "2017-03-14 10:15:00.250,\"abc\"";
        // The line ends in a quote and one backslash, so the escape has no character after it.
        QTest::newRow("event: trailing backslash") << true << "2017-03-14 10:15:00.250,1003,\"\\";
    }
    void unparsableRecords()
    {
        QFETCH(bool, event);
        QFETCH(QString, line);
        OutputCSVDataLog data("unused", "2017-03-14");
        OutputCSVEventLog events("unused", "2017-03-14");
        // The cast gives both branches the common base type, so the reference binds to the chosen
        // object itself without a copy.
        OutputLog &log = event ? static_cast<OutputLog &>(events) : data;
        QCOMPARE(log.convToLogFormat(str(line)), std::string());
    }

    void longDetailIsKeptWhole()
    {
        // Details carry console input of any length; nothing is cut or overrun.
        const std::string detail(20000, 'd');
        OutputCSVEventLog log("unused", "2017-03-14");
        const std::string text =
            log.convToLogFormat("2017-03-14 10:15:00.250,1003,\"" + detail + "\"");
        // With no translator installed the message text is its key, and the detail follows it with
        // no separator.
        QCOMPARE(text, "2017-03-14 10:15:00.250\tEVT_MSG_1003" + detail);
    }

    // An id with no message drops its detail too: the x is gone, but the time and the tab remain.
    void eventWithoutMessageHasEmptyText()
    {
        OutputCSVEventLog log("unused", "2017-03-14");
        QCOMPARE(log.convToLogFormat("2017-03-14 10:15:00.250,42,\"x\""),
                 std::string("2017-03-14 10:15:00.250\t"));
    }

    // An empty event text means that the row checks only that the key was replaced, not the exact
    // wording.
    void titlesAndTextsPerLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dataTitle");
        QTest::addColumn<QString>("eventTitle");
        QTest::addColumn<QString>("eventText");
        QTest::newRow("English")
            << "en_US"
            << QString::fromUtf8("Date and Time\tInput Voltage(V)\tOutput Voltage(V)\t"
                                 "Input Frequency(Hz)\tOutput Frequency(Hz)\tLoad Capacity(%)\t"
                                 "Internal Temperature(\u2103)\tBackup Time(Min)\t"
                                 "Battery Voltage(V)\tBattery Capacity(%)")
            << "Date and Time\tEvent details" << QString();
        QTest::newRow("Japanese")
            << "ja_JP"
            << QString::fromUtf8("日時\t入力電圧(V)\t出力電圧(V)\t入力周波数(Hz)\t出力周波数(Hz)\t"
                                 "負荷容量(%)\t内部温度(\u2103)\tバックアップ時間(Min)\t"
                                 "バッテリ電圧(V)\tバッテリ容量(%)")
            << QString::fromUtf8("日時\tイベント内容") << QString::fromUtf8("エージェント起動");
        QTest::newRow("Chinese")
            << "zh_CN"
            << QString::fromUtf8("时间\t输入电压(V)\t输出电压(V)\t输入频率(Hz)\t输出频率(Hz)\t"
                                 "负载容量(%)\t内部温度(\u2103)\t后备时间(Min)\t电池电压(V)\t"
                                 "电池容量(%)")
            << QString::fromUtf8("时间\t事件内容") << QString();
    }
    void titlesAndTextsPerLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, dataTitle);
        QFETCH(QString, eventTitle);
        QFETCH(QString, eventText);
        install(locale);
        OutputLogUtils *utils = OutputLogUtils::instance();
        QCOMPARE(QString::fromStdString(utils->getCSVDataLogTitle()), dataTitle);
        QCOMPARE(QString::fromStdString(utils->getCSVEventLogTitle()), eventTitle);
        OutputCSVEventLog log("unused", "2017-03-14");
        // The detail starts with a space, which must survive: the expected line ends in the
        // message followed by " x".
        const QString line =
            QString::fromStdString(log.convToLogFormat("2017-03-14 10:15:00.250,1003,\" x\""));
        QVERIFY(line.startsWith("2017-03-14 10:15:00.250\t"));
        QVERIFY(!line.contains("EVT_MSG_"));
        if (!eventText.isEmpty())
            QCOMPARE(line, "2017-03-14 10:15:00.250\t" + eventText + " x");
        uninstall();
    }

    // Relies on the language rows before it having uninstalled their translators, as Qt Test runs
    // the slots in declaration order.
    void titlesWithoutCatalogueAreKeys()
    {
        QCOMPARE(OutputLogUtils::instance()->getCSVEventLogTitle(),
                 std::string("CSV_TITLE_EVENT_LOG_DATE_TIME\tCSV_TITLE_EVENT_LOG_CONTENT"));
    }

    // The title is written once, in the language of the first write, while each record takes the
    // language current when it is written.
    void fileMixesLanguagesAfterSwitch()
    {
        const QString path = root() + "/mixed_tmp.csv";
        OutputCSVEventLog log(str(path), "2017-03-14");
        install("en_US");
        QCOMPARE(log.writeLog("2017-03-14 10:00:00.000,1003,\"\""),
                 OutputLog::WriteResult::Written);
        install("ja_JP");
        QCOMPARE(log.writeLog("2017-03-14 11:00:00.000,1003,\"\""),
                 OutputLog::WriteResult::Written);
        uninstall();
        const QByteArray bytes = readFile(path);
        // FF FE is the byte order mark of little-endian UTF-16. The decoding below skips these two
        // bytes and halves the rest, since the length is counted in 16-bit units.
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        const QString text = QString::fromUtf16(
            reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 4); // title, two records, nothing after the last line feed
        QCOMPARE(lines.at(0), QStringLiteral("Date and Time\tEvent details"));
        // The record's detail is empty, so the line ends exactly with the Japanese message.
        QVERIFY(lines.at(2).endsWith(QString::fromUtf8("エージェント起動")));
        QVERIFY(lines.at(3).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOutputCSVLog)
#include "tst_outputcsvlog.moc"
