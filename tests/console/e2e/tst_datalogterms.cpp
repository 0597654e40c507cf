// The real console on its own X display, logged on to the real agent with the
// UPS simulator, for data-log terms inside and beyond the console's list
// (the agent keeps 1 to 34 weeks from its settings file and takes back a
// stored term up to that, and up to 15 weeks otherwise): Log Option shows the
// term the agent uses, a stored one outside 1 to 34 weeks as the nearest of
// them, and its Submit without a change is taken, keeps that term and every
// day file of the history, in the console's language. What the page shows is
// read through the desktop's accessibility service.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "LogHistory.h"
#include "ShownControl.h"

#include <QtTest>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString DATA_DIR = QStringLiteral("/var/lib/KAVEX/VYX/1.0/DATA");
const QRect CONTENTS(200, 0, 800, 730);
const QPoint OPTION(947, 711);

} // namespace

class tst_DataLogTerms : public QObject
{
    Q_OBJECT
private slots:
    void unchangedSubmitKeepsTermAndDayFiles_data();
    void unchangedSubmitKeepsTermAndDayFiles();
    void cleanup();

private:
    QStringList names(const QString &role) { return tree->names(CONSOLE, role); }
    // What the option boxes show, term first; empty while they are hidden.
    QStringList optionBoxes();
    // Every data-log day file by name, with its contents.
    QMap<QString, QByteArray> dayFiles() const;
    bool clickNode(const QString &role, const QString &name);

    std::unique_ptr<AccessibleTree> tree;
    std::unique_ptr<ConsoleSession> session;
};

void tst_DataLogTerms::cleanup()
{
    session.reset();
    tree.reset();
}

QMap<QString, QByteArray> tst_DataLogTerms::dayFiles() const
{
    QMap<QString, QByteArray> files;
    const QDir dir(session->agent().rooted(DATA_DIR));
    for (const QString &name : dir.entryList({"datalog*.txt"}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

QStringList tst_DataLogTerms::optionBoxes()
{
    QStringList shown;
    for (const AccessibleTree::Node &node : tree->nodes(CONSOLE)) {
        // Named by their labels, telling the entry chosen.
        if (node.role == QLatin1String("combo box") && node.showing)
            shown << node.description;
    }
    return shown;
}

bool tst_DataLogTerms::clickNode(const QString &role, const QString &name)
{
    return clickShownControl(*session, *tree, CONSOLE, role, name, session->mainWindow().geometry);
}

void tst_DataLogTerms::unchangedSubmitKeepsTermAndDayFiles_data()
{
    QTest::addColumn<int>("weeks");
    // The term the agent uses, shown and submitted.
    QTest::addColumn<int>("used");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("submit");
    // The notice of a taken Submit.
    QTest::addColumn<QString>("notice");
    const QString submit = QStringLiteral("Submit");
    const QString submitted = QStringLiteral("Submitted");
    QTest::newRow("4 weeks") << 4 << 4 << QString() << submit << submitted;
    QTest::newRow("15 weeks, the list's last") << 15 << 15 << QString() << submit << submitted;
    QTest::newRow("16 weeks, beyond the list") << 16 << 16 << QString() << submit << submitted;
    QTest::newRow("34 weeks, the agent's longest, ja")
        << 34 << 34 << QStringLiteral("ja_JP") << QStringLiteral("適用")
        << QStringLiteral("適用しました");
    QTest::newRow("35 weeks, beyond the agent's longest")
        << 35 << 34 << QString() << submit << submitted;
    QTest::newRow("40 weeks, zh") << 40 << 34 << QStringLiteral("zh_CN") << QStringLiteral("应用")
                                  << QStringLiteral("已应用");
    QTest::newRow("0 weeks, below the shortest") << 0 << 1 << QString() << submit << submitted;
}

void tst_DataLogTerms::unchangedSubmitKeepsTermAndDayFiles()
{
    QFETCH(int, weeks);
    QFETCH(int, used);
    QFETCH(QString, locale);
    QFETCH(QString, submit);
    QFETCH(QString, notice);
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    agent.addUpsParams({{"PARAM_DATA_LOG_RECODE_TERM", QString::number(weeks)}});
    // A record every six hours up to yesterday, back to a day inside the
    // term, so the agent's start keeps every file.
    LogHistory::Shape shape;
    shape.minutesApart = 360;
    shape.daysBeforeToday = 1;
    const int keptWeeks = used;
    QVERIFY(LogHistory(agent.root(), keptWeeks * 7 - 1, shape).write());
    const QMap<QString, QByteArray> history = dayFiles();
    // Days older than a week, which a term of one week would delete.
    QVERIFY2(history.size() > (keptWeeks - 1) * 7, qPrintable(QString::number(history.size())));

    tree = std::make_unique<AccessibleTree>();
    QVERIFY(tree->start());
    tree->exportEnvironment();
    session->setLocale(locale);
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));
    // The stored term, or the one used in its place once the agent saved
    // its UPS parameters.
    const QString stored = agent.iniValue("UPSParam.ini", "PARAM_DATA_LOG_RECODE_TERM");
    QVERIFY2(stored == QString::number(weeks) || stored == QString::number(used),
             qPrintable(stored));
    QCOMPARE(dayFiles().keys().mid(0, history.size()), history.keys());

    QVERIFY2(session->openPage("SCREEN_ID_DATA_LOG", CONTENTS), qPrintable(session->lastError()));
    QVERIFY(session->clickMain(OPTION));
    const QString term = QString::number(used);
    const bool shownAsUsed = waitUntil([&] { return optionBoxes().value(0) == term; }, 20000);
    const QStringList shown = optionBoxes();
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot(QString("01_option_%1_weeks").arg(weeks));
    // Nothing has been noticed yet, so a notice from here on is the Submit's.
    QVERIFY(!noticeSaid(*tree, CONSOLE, notice));
    QVERIFY(clickNode("push button", submit));
    // The console tells a taken Submit with its notice once the agent
    // answered, a refused one with its message box.
    bool refused = false;
    bool noticed = false;
    QVERIFY(waitUntil(
        [&] {
            noticed = noticeSaid(*tree, CONSOLE, notice);
            refused = !noticed && !session->waitForMessageBox(300).isEmpty();
            return refused || noticed;
        },
        20000));
    session->screenshot(QString("02_submitted_%1_weeks").arg(weeks));
    QVERIFY2(shownAsUsed, qPrintable(shown.join('|')));
    if (refused)
        QFAIL(qPrintable("refused: " + names("label").join('|')));
    QCOMPARE(agent.iniValue("UPSParam.ini", "PARAM_DATA_LOG_RECODE_TERM"), term);
    // Shown again from the agent: the term it holds.
    QVERIFY(session->openPage("SCREEN_ID_DATA_LOG", CONTENTS));
    QVERIFY(session->clickMain(OPTION));
    QVERIFY2(waitUntil([&] { return optionBoxes().value(0) == term; }, 20000),
             qPrintable(optionBoxes().join('|')));
    QCOMPARE(agent.iniValue("UPSParam.ini", "PARAM_DATA_LOG_RECODE_TERM"), term);
    const QMap<QString, QByteArray> now = dayFiles();
    for (auto file = history.constBegin(); file != history.constEnd(); ++file)
        QVERIFY2(now.value(file.key()) == file.value(), qPrintable(file.key()));
}

QTEST_MAIN(tst_DataLogTerms)
#include "tst_datalogterms.moc"
