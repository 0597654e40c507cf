// The real console on its own X display, logged on to the real agent with the
// UPS simulator, for data-log terms inside and beyond the console's list
// (the agent keeps up to 34 weeks from its settings file, takes up to 15 from
// a console): Log Option shows the stored term, and its Submit without a
// change keeps the term and every day file of the history. Beyond 15 weeks
// the agent refuses that Submit and the console says so. What the page shows
// is read through the desktop's accessibility service.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "LogHistory.h"

#include <QtTest>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString DATA_DIR = QStringLiteral("/var/lib/KAVEX/VYX/1.0/DATA");
const QRect CONTENTS(200, 0, 800, 730);
const QPoint OPTION(947, 711);
const QString ERROR_TEXT = QStringLiteral("An error occurs.");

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
    // The console's short notice, drawn in its own colour over the page.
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
        if (node.role == QLatin1String("combo box") && node.showing)
            shown << node.name;
    }
    return shown;
}

bool tst_DataLogTerms::clickNode(const QString &role, const QString &name)
{
    const QRect main = session->mainWindow().geometry;
    QRect at;
    waitUntil(
        [&] {
            for (const AccessibleTree::Node &node : tree->nodes(CONSOLE)) {
                if (node.role == role && node.name == name && node.showing &&
                    !node.extents.isEmpty() && main.contains(node.extents.center())) {
                    at = node.extents;
                    return true;
                }
            }
            return false;
        },
        20000);
    return !at.isNull() && session->click(at.center());
}

void tst_DataLogTerms::unchangedSubmitKeepsTermAndDayFiles_data()
{
    QTest::addColumn<int>("weeks");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("4 weeks") << 4 << true;
    QTest::newRow("15 weeks, the list's last") << 15 << true;
    QTest::newRow("16 weeks, beyond the list") << 16 << false;
    QTest::newRow("34 weeks, the agent's longest") << 34 << false;
}

void tst_DataLogTerms::unchangedSubmitKeepsTermAndDayFiles()
{
    QFETCH(int, weeks);
    QFETCH(bool, accepted);
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    agent.addUpsParams({{"PARAM_DATA_LOG_RECODE_TERM", QString::number(weeks)}});
    // A record every six hours up to yesterday, back to a day inside the
    // term, so the agent's start keeps every file.
    LogHistory::Shape shape;
    shape.minutesApart = 360;
    shape.daysBeforeToday = 1;
    QVERIFY(LogHistory(agent.root(), weeks * 7 - 1, shape).write());
    const QMap<QString, QByteArray> history = dayFiles();
    // Days older than a week, which a term of one week would delete.
    QVERIFY2(history.size() > (weeks - 1) * 7, qPrintable(QString::number(history.size())));

    tree = std::make_unique<AccessibleTree>();
    QVERIFY(tree->start());
    tree->exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));
    QCOMPARE(agent.iniValue("UPSParam.ini", "PARAM_DATA_LOG_RECODE_TERM"), QString::number(weeks));
    QCOMPARE(dayFiles().keys().mid(0, history.size()), history.keys());

    QVERIFY2(session->openPage("SCREEN_ID_DATA_LOG", CONTENTS), qPrintable(session->lastError()));
    QVERIFY(session->clickMain(OPTION));
    const QString term = QString::number(weeks);
    const bool shownAsStored = waitUntil([&] { return optionBoxes().value(0) == term; }, 20000);
    const QStringList shown = optionBoxes();
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot(QString("01_option_%1_weeks").arg(weeks));
    QVERIFY(clickNode("push button", "Submit"));
    // The console tells a taken Submit with its notice once the agent
    // answered, a refused one with its message box.
    bool refused = false;
    QVERIFY(waitUntil(
        [&] {
            refused = !session->waitForMessageBox(300).isEmpty();
            return refused || session->toastShown();
        },
        20000));
    session->screenshot(QString("02_submitted_%1_weeks").arg(weeks));
    QCOMPARE(agent.iniValue("UPSParam.ini", "PARAM_DATA_LOG_RECODE_TERM"), term);
    QVERIFY2(shownAsStored, qPrintable(shown.join('|')));
    QCOMPARE(refused, !accepted);
    if (refused) {
        QVERIFY2(waitUntil([&] { return names("label").contains(ERROR_TEXT); }, 10000),
                 qPrintable(names("label").join('|')));
        QVERIFY(session->closeMessageBox());
    }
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
