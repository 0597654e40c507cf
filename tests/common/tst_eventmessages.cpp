/*
 * Checks the event texts and group numbers that the product returns for an event id, in English,
 * Japanese and Chinese. Tests install a catalogue through a scope object, ask the lookup functions
 * and compare with lists written out here by hand, so a mistake in the product's table is not
 * copied into the expectation. Sweeps over ids from -1 to 9999 also catch events that should not
 * exist. A text pattern ends in a %1 placeholder for the detail, an unknown id gives an empty
 * pattern, and group 0 means no event.
 */
#include "CommonTranslations.h"
#include "EventMessages.h"
#include "ImportTranslation.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// Ids written as "1001-1004,1007": the lists below are made independently of
// the event table in the product.
QSet<int> idsFromRanges(const QString &ranges)
{
    QSet<int> ids;
    for (const QString &part : ranges.split(',')) {
        const QStringList bounds = part.split('-');
        const int first = bounds.first().toInt();
        const int last = bounds.last().toInt();
        for (int id = first; id <= last; ++id)
            ids.insert(id);
    }
    return ids;
}

// Finds the members by asking for every id in the range, gaps included, so an event that landed in
// the wrong group shows up as an extra.
QSet<int> idsInGroup(int group)
{
    QSet<int> ids;
    for (int id = -1; id <= 9999; ++id) {
        if (getMessagePatternID(id) == group)
            ids.insert(id);
    }
    return ids;
}

// The ranges hold 49 + 76 + 12 + 7 + 20 = 164 ids, the number checked at the end of
// everyKeyTranslated().
const char *const kDefinedIds = "1001-1049,1053-1128,2001-2012,3001-3007,3009-3028";

// Loads one language of the event catalogue and installs it for the scope.
class InstalledCatalogue
{
public:
    explicit InstalledCatalogue(const QString &localeName)
    {
        loaded = translator.loadLanguageFile(QStringLiteral("logResource_"), localeName);
        QCoreApplication::installTranslator(&translator);
    }
    ~InstalledCatalogue() { QCoreApplication::removeTranslator(&translator); }

    ImportTranslation translator;
    bool loaded = false;
};

} // namespace

class tst_eventmessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void withoutCatalogueKeysShow();

    void englishPatternAndGroup_data();
    void englishPatternAndGroup();
    void detailFollowsText_data();
    void detailFollowsText();
    void furtherKeys_data();
    void furtherKeys();

    void groupsHoldTheirIds_data();
    void groupsHoldTheirIds();

    void everyKeyTranslated_data();
    void everyKeyTranslated();
};

void tst_eventmessages::initTestCase()
{
    initCommonTranslations();
}

void tst_eventmessages::withoutCatalogueKeysShow()
{
    // With no catalogue installed the lookup falls back to the key itself. The placeholder is
    // still there, so the detail is not lost.
    QCOMPARE(getMessagePattern(2001), QStringLiteral("EVT_MSG_2001%1"));
    QCOMPARE(getMessagePattern(2001).arg(QStringLiteral("UPS-1")),
             QStringLiteral("EVT_MSG_2001UPS-1"));
    QCOMPARE(getMasterSlave(true), QStringLiteral("EVT_MASTER"));
    QCOMPARE(getMasterSlave(false), QStringLiteral("EVT_SLAVE"));
    QCOMPARE(getRestart(), QStringLiteral("EVT_RESTART"));
    // An id in a gap gives an empty string and not a key, which lets callers tell an unknown event
    // from a missing translation.
    QCOMPARE(getMessagePattern(1050), QString());
}

void tst_eventmessages::englishPatternAndGroup_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("text"); // empty: no such event

    QTest::newRow("1001") << 1001 << 1 << "Input power supply normal";
    QTest::newRow("1007 quotes inside") << 1007 << 1 << "Setting for \"Select UPS Outlet\" changed";
    QTest::newRow("1008") << 1008 << 2 << "Setting for \"Power Failure Delay Time\" changed";
    QTest::newRow("1041 quote at end") << 1041 << 1 << "Default value set for \"UPS Boot/Reboot\"";
    QTest::newRow("1046 quote at start") << 1046 << 4 << "\"Buzzer Test\" executed";
    QTest::newRow("1049 before gap") << 1049 << 2 << "Setting for \"Battery Auto Test\" changed";
    QTest::newRow("1053 after gap") << 1053 << 4 << "Output from \"Outlet B\" started";
    QTest::newRow("1057") << 1057 << 5 << "Setting for \"Input/Output Setting\" changed";
    QTest::newRow("1112 spelling kept") << 1112 << 2 << "USP Cold Start setting changed";
    QTest::newRow("1122 full stop")
        << 1122 << 4 << "Updated the UPS setting values with the Steadyline setting values.";
    QTest::newRow("1128 last of 1xxx")
        << 1128 << 1 << "Setting for \"Virtual Server Shutdown Mode\" changed";
    QTest::newRow("2001") << 2001 << 1 << "Power Failure";
    QTest::newRow("2011") << 2011 << 3 << "Schedule Shutdown Warning Start(Every Day)";
    QTest::newRow("2012") << 2012 << 3 << "Schedule Shutdown Cancelled";
    QTest::newRow("3001") << 3001 << 4 << "Battery Low";
    // The two shutdown starts read apart: a power failure, an order.
    QTest::newRow("3002") << 3002 << 1 << "Shutdown start by Power Failure";
    QTest::newRow("3006") << 3006 << 1 << "Shutdown start by Shutdown immediately";
    QTest::newRow("1114 its own text") << 1114 << 2 << "UPS restart condition changed";
    QTest::newRow("3007 before gap") << 3007 << 1 << "Run Script";
    QTest::newRow("3009 after gap") << 3009 << 1 << "Run OS shutdown";
    QTest::newRow("3025") << 3025 << 3 << "Shutdown start by Every day schedule action";
    QTest::newRow("3026") << 3026 << 4 << "Insufficient remaining expected operable time";
    QTest::newRow("3027") << 3027 << 4 << "Log entries could not be written and were skipped";
    QTest::newRow("3028 last") << 3028 << 4 << "OS shutdown failed";

    // Ids just outside the ranges and in their gaps, such as 1050 after 1049 and 1129 after 1128,
    // plus some far away. They must have neither a text nor a group.
    for (int id : {1050, 1051, 1052, 3008, 0, -1, 1000, 1129, 2000, 2013, 3000, 3029, 4001, 11001})
        QTest::newRow(qPrintable(QString::number(id))) << id << 0 << QString();
}

void tst_eventmessages::englishPatternAndGroup()
{
    QFETCH(int, id);
    QFETCH(int, group);
    QFETCH(QString, text);

    InstalledCatalogue english(QStringLiteral("en_US"));
    QVERIFY(english.loaded);
    // The rows hold the text without its placeholder, which is added here; for an unknown id
    // nothing is added, as the pattern must be entirely empty.
    QCOMPARE(getMessagePattern(id), text.isEmpty() ? QString() : text + QLatin1String("%1"));
    QCOMPARE(getMessagePatternID(id), group);
}

void tst_eventmessages::detailFollowsText_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty") << ""
                           << "Input power supply normal";
    QTest::newRow("one letter") << "A"
                                << "Input power supply normalA";
    // arg() replaces the marker in the pattern and does not look again at the text it inserted, so
    // a percent sign in a detail comes through unchanged.
    QTest::newRow("with percent") << "%2 UPS"
                                  << "Input power supply normal%2 UPS";
}

void tst_eventmessages::detailFollowsText()
{
    QFETCH(QString, detail);
    QFETCH(QString, shown);

    InstalledCatalogue english(QStringLiteral("en_US"));
    QCOMPARE(getMessagePattern(1001).arg(detail), shown);
}

void tst_eventmessages::furtherKeys_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("slave");
    QTest::addColumn<QString>("restart");

    QTest::newRow("en") << "en_US"
                        << "MASTER"
                        << "SLAVE"
                        << "RESTART";
    // These literals are read as UTF-8, so the file has to be saved in that encoding.
    QTest::newRow("ja") << "ja_JP"
                        << "マスター"
                        << "スレーブ"
                        << "再起動";
    QTest::newRow("zh") << "zh_CN"
                        << "主机"
                        << "从机"
                        << "重新启动";
}

void tst_eventmessages::furtherKeys()
{
    QFETCH(QString, localeName);
    QFETCH(QString, master);
    QFETCH(QString, slave);
    QFETCH(QString, restart);

    InstalledCatalogue catalogue(localeName);
    QVERIFY(catalogue.loaded);
    QCOMPARE(getMasterSlave(true), master);
    QCOMPARE(getMasterSlave(false), slave);
    QCOMPARE(getRestart(), restart);
}

void tst_eventmessages::groupsHoldTheirIds_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<int>("count");

    // The five counts add up to 35 + 57 + 21 + 50 + 1 = 164, so together the groups account for
    // all defined events.
    QTest::newRow("1") << 1
                       << "1001-1004,1007,1013,1023,1037,1040-1045,1059,1072,1088-1093,1101,1104,"
                          "1107,1118,1119,1127,1128,2001,2005,3002,3006,3007,3009"
                       << 35;
    QTest::newRow("2") << 2
                       << "1008-1012,1014-1022,1024,1025,1035,1036,1038,1039,1048,1049,1060-1071,"
                          "1094-1100,1102,1103,1105,1106,1108-1117,1120,1121"
                       << 57;
    QTest::newRow("3") << 3 << "1026-1034,1124-1126,2002-2004,2011,2012,3003-3005,3025" << 21;
    QTest::newRow("4") << 4
                       << "1005,1006,1046,1047,1053-1056,1058,1073-1087,1122,1123,2006-2010,3001,"
                          "3010-3024,3026-3028"
                       << 50;
    QTest::newRow("5") << 5 << "1057" << 1;
}

void tst_eventmessages::groupsHoldTheirIds()
{
    QFETCH(int, group);
    QFETCH(QString, ranges);
    QFETCH(int, count);

    const QSet<int> expected = idsFromRanges(ranges);
    // Guards the list itself: an id entered twice or a mistyped range would change the size of the
    // set.
    QCOMPARE(expected.size(), count);
    // Sets are equal only if neither side has an extra member, so both a missing id and a surplus
    // one fail.
    QCOMPARE(idsInGroup(group), expected);
}

void tst_eventmessages::everyKeyTranslated_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("script"); // a character class every text uses, or empty

    QTest::newRow("en") << "en_US"
                        << "";
    // Hiragana, katakana and the common ideographs. One such character anywhere is enough, which
    // leaves room for Latin names like UPS in the text.
    QTest::newRow("ja") << "ja_JP"
                        << "[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]";
    QTest::newRow("zh") << "zh_CN"
                        << "[\\x{4e00}-\\x{9fff}]";
}

// Reads the compiled catalogue: every defined id, and no other, has a pattern
// made of a non-empty text of its own language and the one placeholder.
void tst_eventmessages::everyKeyTranslated()
{
    QFETCH(QString, localeName);
    QFETCH(QString, script);

    InstalledCatalogue catalogue(localeName);
    QVERIFY(catalogue.loaded);
    const QRegularExpression ownScript(script);

    QSet<int> withPattern;
    for (int id = -1; id <= 9999; ++id) {
        const QString pattern = getMessagePattern(id);
        if (pattern.isEmpty())
            continue;
        withPattern.insert(id);
        // Drops the two characters of the placeholder, as in "Battery Low%1". The result is
        // meaningful only once the next check has confirmed the ending.
        const QString text = pattern.chopped(2);
        // The pattern goes in last, because its own %1 would be taken as a marker by any further
        // arg() call.
        const QString where = QStringLiteral("%1: %2").arg(id).arg(pattern);
        QVERIFY2(pattern.endsWith(QLatin1String("%1")), qPrintable(where));
        QVERIFY2(!text.trimmed().isEmpty() && text == text.trimmed(), qPrintable(where));
        // A second percent sign could act as another marker and swallow the detail or be left
        // over.
        QVERIFY2(!text.contains('%'), qPrintable(where));
        // A text that starts like a key means that the lookup found no translation and returned
        // the key.
        QVERIFY2(!text.startsWith(QLatin1String("EVT_")), qPrintable(where));
        if (!script.isEmpty())
            QVERIFY2(text.contains(ownScript), qPrintable(where));
        // Pattern and group have to agree on which events exist, so an id with a text must also
        // belong to a group.
        QCOMPARE(getMessagePatternID(id) != 0, true);
    }
    QCOMPARE(withPattern, idsFromRanges(QString::fromLatin1(kDefinedIds)));
    QCOMPARE(withPattern.size(), 164);
}

// This variant creates a QCoreApplication, which installing translators requires, but needs no
// display.
QTEST_GUILESS_MAIN(tst_eventmessages)
#include "tst_eventmessages.moc"
