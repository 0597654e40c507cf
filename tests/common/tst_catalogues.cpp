/*
 * Checks translation catalogues in two ways: the checks run first on small inline catalogues with
 * known faults, then on the catalogues named in a list file. The first slot parses the listed
 * files into one map of families, and the later tree tests depend on it, since their data
 * functions build rows from that map. Each row then hands one family's messages to a check and
 * expects an empty list of problems. Texts used in code come from running lupdate over a folder
 * and reading the catalogue it writes, so they can be compared with the parsed files in the same
 * form.
 */
#include "CatalogueCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Every .ts catalogue of the source tree (the list is made at configure time,
// see tst_catalogues.cmake), grouped into families by the name before the
// area and language: Monivo_shell_zh.ts and Monivo_toppage_zh.ts are both the
// Chinese catalogue of "Monivo". A family's program is the folder that holds
// its translations/ folder; lupdate over it finds the texts the code shows.

namespace {

// Each family that has messages gets a row for all three, so a language with no catalogue at all
// shows up as missing texts instead of being passed over.
const QStringList languages{QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("zh")};

struct Family
{
    // Set again for each catalogue of the family, so the files of one family are expected to lie
    // under the same program folder.
    QString programDir;
    QMap<QString, CatalogueCheck::Messages> byLanguage;

    // Joins the messages of all languages, so a text that only one catalogue holds is still asked
    // of the others. Entries are not merged here: the same text can come up once per language.
    CatalogueCheck::Messages all() const
    {
        CatalogueCheck::Messages messages;
        for (const auto &language : byLanguage)
            messages += language;
        return messages;
    }
};

// Keeps a failure message readable: 43 problems give 40 lines and "... 3 more", while exactly 40
// give no last line.
QString joined(const QStringList &problems)
{
    return problems.mid(0, 40).join(QLatin1Char('\n')) +
           (problems.size() > 40 ? QStringLiteral("\n... %1 more").arg(problems.size() - 40)
                                 : QString());
}

// lupdate over one folder of sources; the texts the code translates.
bool sourceTexts(const QString &dir, CatalogueCheck::Messages *messages, QString *error)
{
    // The folder is deleted when this function returns, so the result has to be read before that.
    QTemporaryDir out;
    const QString ts = out.filePath(QStringLiteral("found.ts"));
    QProcess lupdate;
    // The source folder must come before -ts, because lupdate takes the names after that option as
    // catalogues to write.
    lupdate.start(QStringLiteral(LUPDATE_PROGRAM),
                  {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
                   QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-extensions"), QStringLiteral("qml,js,cpp,h,ui"), dir,
                   QStringLiteral("-ts"), ts});
    // A program that could not be started also ends up here, as waitForFinished() then returns
    // false; the error text may have nothing after its prefix in that case. After the 60 second
    // limit the QProcess destructor kills a run that is still going.
    if (!lupdate.waitForFinished(60000) || lupdate.exitStatus() != QProcess::NormalExit ||
        lupdate.exitCode() != 0) {
        *error = QStringLiteral("lupdate failed: ") +
                 QString::fromLocal8Bit(lupdate.readAllStandardError());
        return false;
    }
    return CatalogueCheck::read(ts, messages, error);
}

// Puts all messages into the one context "Screen", which is why the expected problems below name
// it.
QByteArray tsText(const QByteArray &messages)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n"
           "<context>\n    <name>Screen</name>\n" +
           messages + "</context>\n</TS>\n";
}

// The translation is passed as a whole element, so a row can set its type attribute or give
// numerus forms.
QByteArray message(const QByteArray &source, const QByteArray &translation)
{
    return "    <message>\n        <source>" + source + "</source>\n        " + translation +
           "\n    </message>\n";
}

// QVERIFY2 returns without a value and so cannot be used in a function with a result; a parse
// error is only logged as a warning.
CatalogueCheck::Messages parsed(const QByteArray &messages)
{
    CatalogueCheck::Messages result;
    QString error;
    if (!CatalogueCheck::readText(tsText(messages), &result, &error))
        qWarning("%s", qPrintable(error));
    return result;
}

} // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT

    QMap<QString, Family> families;

private slots:
    void initTestCase()
    {
        // The list holds one path per line; skipping empty parts drops the piece after the final
        // line break. An empty list would leave the tree tests without rows, so it fails here.
        QFile list(QStringLiteral(CATALOGUE_LIST));
        QVERIFY2(list.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(list.fileName()));
        const QStringList paths = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!paths.isEmpty());
        for (const QString &path : paths) {
            QString family;
            QString language;
            QVERIFY2(CatalogueCheck::splitFileName(path, &family, &language),
                     qPrintable(path + " is not named <family>[_<area>]_<en|ja|zh>.ts"));
            CatalogueCheck::Messages messages;
            QString error;
            QVERIFY2(CatalogueCheck::read(path, &messages, &error), qPrintable(error));
            Family &entry = families[family];
            // For /src/app/translations/Monivo_shell_zh.ts this gives /src/app/translations/..,
            // cleaned to /src/app. The cleaned form matters because program folders are later
            // compared as plain strings.
            const QString programDir = QFileInfo(path).dir().absolutePath() + QStringLiteral("/..");
            entry.programDir = QDir::cleanPath(programDir);
            // Added, not assigned, because several areas of one family share a language.
            entry.byLanguage[language] += messages;
        }
    }

    // The checks themselves, on small catalogues with one fault each.
    void faultsAreFound_data()
    {
        QTest::addColumn<QByteArray>("english");
        QTest::addColumn<QByteArray>("chinese");
        // The beginning of the first problem expected, or an empty string when the pair must pass.
        QTest::addColumn<QString>("problem");
        const QByteArray fine = message("設定", "<translation>Setting</translation>");
        const QByteArray fineZh = message("設定", "<translation>设置</translation>");
        QTest::newRow("all translated") << fine << fineZh << QString();
        QTest::newRow("unfinished")
            << fine << message("設定", "<translation type=\"unfinished\">设置</translation>")
            << "unfinished: Screen \"設定\"";
        QTest::newRow("empty") << fine << message("設定", "<translation></translation>")
                               << "empty: Screen \"設定\"";
        // The text stands only in the English catalogue; the Chinese one is found lacking because
        // it is held against the messages of both.
        QTest::newRow("missing in one language")
            << fine + message("削除", "<translation>Delete</translation>") << fineZh
            << "missing: Screen \"削除\"";
        QTest::newRow("hiragana in Chinese")
            << fine << message("設定", "<translation>设置する</translation>")
            << "kana: Screen \"設定\"";
        QTest::newRow("katakana in Chinese")
            << fine << message("設定", "<translation>UPS设置ー</translation>")
            << "kana: Screen \"設定\"";
        QTest::newRow("half-width katakana in Chinese")
            << fine << message("設定", "<translation>ｾｯﾃｲ</translation>")
            << "kana: Screen \"設定\"";
        QTest::newRow("placeholder dropped") << message("%1 秒", "<translation>%1 s</translation>")
                                             << message("%1 秒", "<translation>秒</translation>")
                                             << "placeholders: Screen \"%1 秒\"";
        QTest::newRow("line break added")
            << fine << message("設定", "<translation>设\n置</translation>")
            << "placeholders: Screen \"設定\"";
        QTest::newRow("count dropped") << message("%n 件", "<translation>%n items</translation>")
                                       << message("%n 件", "<translation>件</translation>")
                                       << "placeholders: Screen \"%n 件\"";
        // The source is a key without any placeholder, so comparing with it would show nothing
        // lost. Only the English translation tells that %1 belongs in the text.
        QTest::newRow("key checked against English")
            << message("CountMessage", "<translation>%1 seconds</translation>")
            << message("CountMessage", "<translation>秒</translation>")
            << "placeholders: Screen \"CountMessage\"";
        QTest::newRow("numerus form empty")
            << fine
            << message("設定",
                       "<translation numerus=\"yes\"><numerusform></numerusform></translation>")
            << "empty: Screen \"設定\"";
        QTest::newRow("vanished entry counts as missing")
            << fine << message("設定", "<translation type=\"vanished\">设置</translation>")
            << "missing: Screen \"設定\"";
    }

    void faultsAreFound()
    {
        QFETCH(QByteArray, english);
        QFETCH(QByteArray, chinese);
        QFETCH(QString, problem);
        const auto en = parsed(english);
        const auto zh = parsed(chinese);
        const auto all = en + zh;
        // The order counts, since only the first problem is compared: the check for missing,
        // unfinished and empty Chinese texts comes first, and a fault that also trips a later
        // check is still reported under the expected name.
        QStringList problems = CatalogueCheck::untranslated(all, zh) +
                               CatalogueCheck::untranslated(all, en) + CatalogueCheck::kana(zh) +
                               CatalogueCheck::placeholders(zh, en) +
                               CatalogueCheck::placeholders(en, en);
        if (problem.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
            return;
        }
        QVERIFY2(!problems.isEmpty(), "no problem found");
        QVERIFY2(problems.first().startsWith(problem), qPrintable(joined(problems)));
    }

    void uncataloguedTextIsFound()
    {
        QTemporaryDir program;
        // QFile::open() does not create folders, so this one has to exist first.
        QDir(program.path()).mkdir(QStringLiteral("qml"));
        QFile qml(program.filePath(QStringLiteral("qml/NewScreen.qml")));
        QVERIFY(qml.open(QIODevice::WriteOnly));
        // Three cases in one file: a text in no catalogue, one that is catalogued and an empty
        // one. Only the first may be reported.
        qml.write("import QtQuick 2.5\nItem { property string a: qsTr(\"新しい画面\")\n"
                  "property string b: qsTr(\"設定\")\nproperty string c: qsTr(\"\") }\n");
        // Closing writes out the buffered text before lupdate reads the file.
        qml.close();
        CatalogueCheck::Messages found;
        QString error;
        QVERIFY2(sourceTexts(program.path(), &found, &error), qPrintable(error));
        const auto catalogued = parsed(message("設定", "<translation>Setting</translation>"));
        // lupdate names a QML context after its file, here NewScreen. Without the change the
        // catalogued text would not match either.
        for (auto &entry : found)
            entry.context = QStringLiteral("Screen"); // the fixture's context
        QCOMPARE(CatalogueCheck::uncatalogued(found, catalogued),
                 QStringList{QStringLiteral("in no catalogue: Screen \"新しい画面\"")});
    }

    // The tree's catalogues.
    void complete_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("language");
        for (auto it = families.cbegin(); it != families.cend(); ++it) {
            if (it->all().isEmpty())
                continue; // qt_en: Qt's own English needs no messages
            for (const QString &language : languages)
                QTest::addRow("%s %s", qPrintable(it.key()), qPrintable(language))
                    << it.key() << language;
        }
    }

    void complete()
    {
        QFETCH(QString, family);
        QFETCH(QString, language);
        const Family &entry = families[family];
        const QStringList problems =
            CatalogueCheck::untranslated(entry.all(), entry.byLanguage.value(language));
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
    }

    void chineseHasNoKana_data()
    {
        QTest::addColumn<QString>("family");
        for (auto it = families.cbegin(); it != families.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }

    void chineseHasNoKana()
    {
        QFETCH(QString, family);
        const QStringList problems =
            CatalogueCheck::kana(families[family].byLanguage.value(QStringLiteral("zh")));
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
    }

    void chineseWordingOfItsOwn_data() { chineseHasNoKana_data(); }

    void chineseWordingOfItsOwn()
    {
        QFETCH(QString, family);
        const QStringList problems =
            CatalogueCheck::chineseWording(families[family].byLanguage.value(QStringLiteral("zh")));
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
    }

    void placeholdersKept_data() { complete_data(); }

    void placeholdersKept()
    {
        QFETCH(QString, family);
        QFETCH(QString, language);
        const Family &entry = families[family];
        // English is the reference for every language, so for a text written as a key the
        // placeholders come from its English wording.
        const QStringList problems = CatalogueCheck::placeholders(
            entry.byLanguage.value(language), entry.byLanguage.value(QStringLiteral("en")));
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
    }

    // Each text the code of a program translates is in one of its catalogues
    // (then complete() asks it of all three languages).
    void codeTextsCatalogued_data()
    {
        QTest::addColumn<QString>("programDir");
        QStringList dirs;
        for (const Family &family : qAsConst(families))
            dirs << family.programDir;
        // Several families can belong to one program folder; each folder is scanned by lupdate
        // once.
        dirs.removeDuplicates();
        for (const QString &dir : qAsConst(dirs))
            QTest::newRow(qPrintable(QFileInfo(dir).fileName())) << dir;
    }

    void codeTextsCatalogued()
    {
        QFETCH(QString, programDir);
        CatalogueCheck::Messages catalogued;
        // Gathers every family of the folder before comparing, as a text may be catalogued in any
        // of them.
        for (const Family &family : qAsConst(families)) {
            if (family.programDir == programDir)
                catalogued += family.all();
        }
        CatalogueCheck::Messages found;
        QString error;
        QVERIFY2(sourceTexts(programDir, &found, &error), qPrintable(error));
        const QStringList problems = CatalogueCheck::uncatalogued(found, catalogued);
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
