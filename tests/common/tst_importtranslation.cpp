/*
 * Checks how a locale is turned into one of the languages en, ja and zh, and how the matching
 * catalogues are loaded, installed and exchanged. A QLocale is judged by its language, a locale
 * name only by exact match, and the rows carry this difference through to the texts a user sees.
 * Start-up is checked in a child process, switching within this one through a TranslatorSet. The
 * list of installed translators is shared by the whole process, so each test that adds to it takes
 * its translators out again.
 */
#include "CommonTranslations.h"
#include "EventMessages.h"
#include "ImportTranslation.h"
#include "TranslatorSet.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

class tst_importtranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void languageOfLocale_data();
    void languageOfLocale();
    void languageOfLocaleName_data();
    void languageOfLocaleName();

    void loadsEmbeddedCatalogue_data();
    void loadsEmbeddedCatalogue();
    void missingCatalogueLeavesSourceTexts();

    void startsInSystemLanguage_data();
    void startsInSystemLanguage();

    void switchFollowsConsoleLocale_data();
    void switchFollowsConsoleLocale();
    void switchSkipsUnsetTranslators();
};

static const char *const kJapaneseCancel = "キャンセル";
static const char *const kChineseCancel = "取消";

// Qt Test calls this once before the other tests. The path starts with ":/", so catalogues come
// from the resources built into the program and no installed files are needed.
void tst_importtranslation::initTestCase()
{
    initCommonTranslations();
    ImportTranslation translator;
    QCOMPARE(translator.getPath(), QStringLiteral(":/translations"));
}

// With a QLocale only the language counts, not the country or script: zh_TW, zh_SG and traditional
// Hong Kong all give "zh". A language without a catalogue of its own, and the C locale, fall back
// to "en".
void tst_importtranslation::languageOfLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("language");

    QTest::newRow("ja_JP") << QLocale("ja_JP") << "ja";
    QTest::newRow("Japanese, any country") << QLocale(QLocale::Japanese) << "ja";
    QTest::newRow("zh_CN") << QLocale("zh_CN") << "zh";
    QTest::newRow("zh_TW") << QLocale("zh_TW") << "zh";
    QTest::newRow("traditional, Hong Kong")
        << QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::HongKong) << "zh";
    QTest::newRow("zh_SG") << QLocale("zh_SG") << "zh";
    QTest::newRow("en_US") << QLocale("en_US") << "en";
    QTest::newRow("de_DE") << QLocale("de_DE") << "en";
    QTest::newRow("ko_KR") << QLocale("ko_KR") << "en";
    QTest::newRow("C") << QLocale::c() << "en";
}

void tst_importtranslation::languageOfLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, language);
    QCOMPARE(ImportTranslation::getLanguageName(locale), language);
}

// With a name the whole string must match, including case: just "ja_JP" and "zh_CN" are
// recognised. "zh_TW" therefore gives "en" here, although QLocale("zh_TW") gives "zh" above.
void tst_importtranslation::languageOfLocaleName_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("language");

    QTest::newRow("ja_JP") << "ja_JP"
                           << "ja";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "zh";
    QTest::newRow("zh_TW") << "zh_TW"
                           << "en";
    QTest::newRow("bare ja") << "ja"
                             << "en";
    QTest::newRow("lower-case ja_jp") << "ja_jp"
                                      << "en";
    QTest::newRow("with encoding") << "ja_JP.UTF-8"
                                   << "en";
    QTest::newRow("en_US") << "en_US"
                           << "en";
    QTest::newRow("empty") << ""
                           << "en";
}

void tst_importtranslation::languageOfLocaleName()
{
    QFETCH(QString, localeName);
    QFETCH(QString, language);
    ImportTranslation translator;
    QCOMPARE(translator.getLanguageName(localeName), language);
}

// A row names a catalogue by prefix and locale name, then one text in it by context and source.
// The event texts use message keys such as EVT_MSG_3001 as their source, so English needs a
// catalogue for them too.
void tst_importtranslation::loadsEmbeddedCatalogue_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("translation");

    QTest::newRow("logResource_en")
        << "logResource_"
        << "en_US" << QByteArray("QObject") << QByteArray("EVT_MSG_3001") << "Battery Low";
    QTest::newRow("logResource_ja")
        << "logResource_"
        << "ja_JP" << QByteArray("QObject") << QByteArray("EVT_MSG_3001") << "バッテリロー";
    QTest::newRow("logResource_zh")
        << "logResource_"
        << "zh_CN" << QByteArray("QObject") << QByteArray("EVT_MSG_3001") << "电池电量低";
    // The English Qt catalogue is empty: Qt's built-in English stays.
    QTest::newRow("qt_en") << "qt_"
                           << "en_US" << QByteArray("QProgressDialog") << QByteArray("Cancel")
                           << "";
    // Meta-catalogues: the text comes from the module catalogue they load.
    QTest::newRow("qt_ja") << "qt_"
                           << "ja_JP" << QByteArray("QProgressDialog") << QByteArray("Cancel")
                           << kJapaneseCancel;
    QTest::newRow("qt_zh") << "qt_"
                           << "zh_CN" << QByteArray("QProgressDialog") << QByteArray("Cancel")
                           << kChineseCancel;
}

void tst_importtranslation::loadsEmbeddedCatalogue()
{
    QFETCH(QString, prefix);
    QFETCH(QString, localeName);
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(QString, translation);

    ImportTranslation translator;
    // Loading must succeed even for the empty English Qt catalogue; a failure would be taken for a
    // missing one.
    QVERIFY(translator.loadLanguageFile(prefix, localeName));
    // A text that is not found comes back as a null QString, which compares equal to the ""
    // expected by the qt_en row.
    QCOMPARE(translator.translate(context, source), translation);
}

void tst_importtranslation::missingCatalogueLeavesSourceTexts()
{
    ImportTranslation translator;
    // A good catalogue goes in first; without it the emptiness check after the failed load would
    // prove nothing.
    QVERIFY(translator.loadLanguageFile(QStringLiteral("logResource_"), QStringLiteral("ja_JP")));
    QVERIFY(!translator.isEmpty());

    // A failed load also drops what the translator held before.
    QVERIFY(!translator.loadLanguageFile(QStringLiteral("Missing_"), QStringLiteral("ja_JP")));
    QVERIFY(translator.isEmpty());
    // Installed all the same, it translates nothing.
    QCoreApplication::installTranslator(&translator);
    // The pattern is the message text followed by a place for an argument, so without a
    // translation the bare key shows up in front of "%1".
    QCOMPARE(getMessagePattern(3001), QStringLiteral("EVT_MSG_3001%1"));
    // The result is true only if the translator was in the application's list, so this also shows
    // that an empty one can be installed.
    QVERIFY(QCoreApplication::removeTranslator(&translator));
}

// "lang" is the value given to the child's LANG, "language" the code expected from it. Chinese
// (Taiwan) expects Chinese texts here because start-up goes by the system's QLocale; the same
// country given as a console name leads to English in the switch test.
void tst_importtranslation::startsInSystemLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("eventText");
    QTest::addColumn<QString>("qtText");

    QTest::newRow("Japanese") << "ja_JP.UTF-8"
                              << "ja"
                              << "入力電源回復" << kJapaneseCancel;
    QTest::newRow("Chinese (Taiwan)") << "zh_TW.UTF-8"
                                      << "zh"
                                      << "输入电源恢复正常" << kChineseCancel;
    QTest::newRow("German") << "de_DE.UTF-8"
                            << "en"
                            << "Input power supply normal"
                            << "Cancel";
    QTest::newRow("C") << "C"
                       << "en"
                       << "Input power supply normal"
                       << "Cancel";
}

// The system locale is read once per process, so each language runs in a
// child started with its own environment.
void tst_importtranslation::startsInSystemLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, language);
    QFETCH(QString, eventText);
    QFETCH(QString, qtText);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables can outrank LANG. Left in place, the settings of the machine running the
    // test could decide the language instead of the row.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);

    QProcess probe;
    probe.setProcessEnvironment(env);
    // The child's error output goes straight to that of the test, so a diagnostic is visible but
    // cannot end up among the lines compared below.
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(TRANSLATION_PROBE), QStringList());
    // A child that cannot be started also ends up here, as waitForFinished() then returns false;
    // errorString() tells this from a run longer than ten seconds.
    QVERIFY2(probe.waitForFinished(10000), qPrintable(probe.errorString()));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);

    // The probe prints language, event text and Qt text, one per line in UTF-8. Skipping empty
    // parts drops the piece after the last line feed, which would otherwise count as a fourth
    // line.
    const QStringList lines =
        QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, QStringList({language, eventText, qtText}));
}

void tst_importtranslation::switchFollowsConsoleLocale_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("eventText");
    QTest::addColumn<QString>("qtText");

    QTest::newRow("ja_JP") << "ja_JP"
                           << "バッテリロー" << kJapaneseCancel;
    QTest::newRow("zh_CN") << "zh_CN"
                           << "电池电量低" << kChineseCancel;
    // A Chinese console other than zh_CN gets English exports.
    QTest::newRow("zh_TW") << "zh_TW"
                           << "Battery Low"
                           << "Cancel";
    QTest::newRow("empty") << ""
                           << "Battery Low"
                           << "Cancel";
}

void tst_importtranslation::switchFollowsConsoleLocale()
{
    QFETCH(QString, localeName);
    QFETCH(QString, eventText);
    QFETCH(QString, qtText);

    // The program's own catalogue is not part of common/, so its reload
    // fails here: that translator must stay removed, the others reinstalled.
    ImportTranslation own;
    ImportTranslation qt;
    ImportTranslation logResource;
    // The prefix given here belongs to OwnCatalogue; the set knows the other two itself, as the
    // checks below confirm.
    TranslatorSet translators(QStringLiteral("Missing_"));
    translators.setTranslator(TranslatorSet::OwnCatalogue, &own);
    translators.setTranslator(TranslatorSet::QtCatalogue, &qt);
    translators.setTranslator(TranslatorSet::LogResourceCatalogue, &logResource);
    QCOMPARE(translators.prefix(TranslatorSet::QtCatalogue), QStringLiteral("qt_"));
    QCOMPARE(translators.prefix(TranslatorSet::LogResourceCatalogue),
             QStringLiteral("logResource_"));

    // Start from another language so that the switch has something to replace.
    const QString other =
        localeName == QLatin1String("ja_JP") ? QStringLiteral("zh_CN") : QStringLiteral("ja_JP");
    // The result is false because one catalogue failed, not because nothing was switched: the
    // texts below show that the other two were still replaced.
    QVERIFY(!translators.switchLanguage(other));
    QVERIFY(!translators.switchLanguage(localeName));

    // Filling the pattern with an empty string removes its "%1", so that "Battery Low%1" can be
    // compared as "Battery Low".
    QCOMPARE(getMessagePattern(3001).arg(QString()), eventText);
    QCOMPARE(QCoreApplication::translate("QProgressDialog", "Cancel"), qtText);
    // removeTranslator tells whether the translator was installed; each one
    // must be installed exactly once.
    QVERIFY(!QCoreApplication::removeTranslator(&own));
    QVERIFY(QCoreApplication::removeTranslator(&qt));
    QVERIFY(QCoreApplication::removeTranslator(&logResource));
    QVERIFY(!QCoreApplication::removeTranslator(&logResource));
}

void tst_importtranslation::switchSkipsUnsetTranslators()
{
    ImportTranslation logResource;
    TranslatorSet translators(QStringLiteral("Missing_"));
    translators.setTranslator(TranslatorSet::LogResourceCatalogue, &logResource);
    // "Missing_" would fail to load, but no translator is set for it. An unset place is skipped
    // and does not count as a failure, so the result is true here, unlike in the test above.
    QVERIFY(translators.switchLanguage(QStringLiteral("ja_JP")));
    QCOMPARE(translators.translator(TranslatorSet::OwnCatalogue), nullptr);
    QCOMPARE(getRestart(), QStringLiteral("再起動"));
    QVERIFY(QCoreApplication::removeTranslator(&logResource));
}

QTEST_GUILESS_MAIN(tst_importtranslation)
#include "tst_importtranslation.moc"
