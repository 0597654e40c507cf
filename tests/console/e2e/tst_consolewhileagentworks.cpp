// The real console on its own X display, logged on to the real agent that
// holds fifteen weeks of data log: while the agent writes the data log's PDF
// the console stays alive. Its window and the wait box paint again after
// another window covered and uncovered them, a click on the side menu beside
// the box changes neither menu nor page, the accessibility service is
// answered at once and reports the page's controls unavailable, and the
// result box comes when the agent answers. The agent's PDF writer is held
// until the test lets it go, so the wait lasts as long as the checks need,
// however fast the writer is.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "LogHistoryFiles.h"
#include "PictureShare.h"

#include <QtTest>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString WAIT_TEXT = QStringLiteral("Outputting to a file. Wait for a while.");
const QString SAVED_TEXT = QStringLiteral("Saved.");
const QString PDF_BUTTON = QStringLiteral("PDF Output");
// serial and model of the simulator
const char kUpsId[] = "SIM0000001SIMUPS-1000";
// The longest term the data log keeps.
constexpr int kHistoryDays = 104;
// One question of a screen reader answered without a noticeable wait.
constexpr qint64 kAnswerMs = 100;

} // namespace

class tst_ConsoleWhileAgentWorks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfWaitKeepsTheConsoleAlive();
    void cleanupTestCase();

private:
    const AccessibleTree::Node *find(const QList<AccessibleTree::Node> &nodes, const QString &role,
                                     const QString &name) const;
    bool labelShows(const QString &start);
    QImage screenArea(const QRect &region);
    QRect boxGeometry();

    std::unique_ptr<AccessibleTree> tree;
    std::unique_ptr<ConsoleSession> session;
    QString holdDir;
    QProcess cover;
};

void tst_ConsoleWhileAgentWorks::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    LogHistoryFiles::Written written;
    const QDate today = QDate::currentDate();
    QVERIFY(LogHistoryFiles::writeDays(agent.root(), today.addDays(-kHistoryDays),
                                       today.addDays(-1), kUpsId, {1002, 1001, 2002, 3001},
                                       &written));
    // The agent's PDF writer, where the agent looks for it, is a stand-in
    // that says it was started and runs the real writer once released.
    holdDir = agent.rooted("/hold");
    QVERIFY(QDir().mkpath(holdDir));
    const QString installDir = agent.rooted("/usr/local/bin/KAVEX/VYX/1.0");
    QVERIFY(QDir().mkpath(installDir));
    QFile writer(installDir + "/SentrelPdfWriter");
    QVERIFY(writer.open(QIODevice::WriteOnly));
    writer.write(QStringLiteral("#!/bin/sh\n"
                                ": > '%1/started'\n"
                                "while [ ! -e '%1/release' ]; do sleep 0.1; done\n"
                                "exec '%2' \"$@\"\n")
                     .arg(holdDir, QStringLiteral(PDFWRITER_PROGRAM))
                     .toUtf8());
    writer.close();
    QVERIFY(writer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner));
    tree = std::make_unique<AccessibleTree>();
    QVERIFY(tree->start());
    tree->exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    // The console joins the accessibility bus once the first walk raised it.
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));
}

void tst_ConsoleWhileAgentWorks::cleanupTestCase()
{
    // A failed check must not leave the agent's writer waiting.
    if (!holdDir.isEmpty())
        QFile(holdDir + "/release").open(QIODevice::WriteOnly);
    if (cover.state() != QProcess::NotRunning) {
        cover.kill();
        cover.waitForFinished(5000);
    }
}

const AccessibleTree::Node *
tst_ConsoleWhileAgentWorks::find(const QList<AccessibleTree::Node> &nodes, const QString &role,
                                 const QString &name) const
{
    for (const AccessibleTree::Node &node : nodes) {
        if (node.role == role && node.name == name)
            return &node;
    }
    return nullptr;
}

bool tst_ConsoleWhileAgentWorks::labelShows(const QString &start)
{
    for (const QString &name : tree->names(CONSOLE, QStringLiteral("label"))) {
        if (name.startsWith(start))
            return true;
    }
    return false;
}

QImage tst_ConsoleWhileAgentWorks::screenArea(const QRect &region)
{
    const QImage shot = session->grab();
    return shot.isNull() ? shot : shot.copy(region);
}

QRect tst_ConsoleWhileAgentWorks::boxGeometry()
{
    const QSize main(ConsoleSession::MAIN_WIDTH, ConsoleSession::MAIN_HEIGHT);
    for (const ConsoleSession::Window &window : session->visibleWindows()) {
        if (window.name == "VYX" && window.geometry.size() != main)
            return window.geometry;
    }
    return QRect();
}

void tst_ConsoleWhileAgentWorks::pdfWaitKeepsTheConsoleAlive()
{
    QVERIFY2(session->openPage("SCREEN_ID_DATA_LOG"), qPrintable(session->lastError()));
    const ConsoleSession::Window main = session->mainWindow();
    QVERIFY(!main.id.isEmpty());
    QList<AccessibleTree::Node> nodes = tree->nodes(CONSOLE);
    const AccessibleTree::Node *pdf = find(nodes, "push button", PDF_BUTTON);
    QVERIFY2(pdf && pdf->enabled && pdf->showing, qPrintable(AccessibleTree::dump(nodes)));
    QVERIFY(session->click(pdf->extents.center()));

    // The request is with the agent, and the wait box shows.
    QVERIFY2(waitUntil([&] { return QFile::exists(holdDir + "/started"); }, 60000),
             "the agent did not start its PDF writer");
    QVERIFY2(waitUntil([&] { return labelShows(WAIT_TEXT); }, 30000),
             qPrintable(AccessibleTree::dump(tree->nodes(CONSOLE))));
    QRect box;
    QVERIFY(waitUntil([&] { return !(box = boxGeometry()).isEmpty(); }, 30000));
    QVERIFY(session->waitStill(ConsoleSession::CONTENTS));
    session->screenshot("01_waiting");

    // Answered at once, and every control of the page is unavailable.
    nodes = tree->nodes(CONSOLE);
    QVERIFY2(tree->slowestAnswer() <= kAnswerMs,
             qPrintable(QStringLiteral("a question took %1 ms").arg(tree->slowestAnswer())));
    pdf = find(nodes, "push button", PDF_BUTTON);
    QVERIFY2(pdf, qPrintable(AccessibleTree::dump(nodes)));
    QStringList usable;
    for (const AccessibleTree::Node &node : nodes) {
        if (AccessibleTree::isControl(node.role) && node.enabled)
            usable << node.role + ": " + node.name;
    }
    QVERIFY2(usable.isEmpty(), qPrintable("usable while waiting: " + usable.join(", ") + "\n" +
                                          AccessibleTree::dump(nodes)));

    // Covered by another window and uncovered, the console paints the page
    // and the box as they were.
    const QRect mainArea = main.geometry;
    const QImage mainBefore = screenArea(mainArea);
    const QImage boxBefore = screenArea(box);
    QVERIFY(!mainBefore.isNull() && !boxBefore.isNull());
    const QRect covering = mainArea.united(box).adjusted(-10, -10, 10, 10);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", session->display());
    cover.setProcessEnvironment(environment);
    cover.start("xmessage", {"-geometry",
                             QStringLiteral("%1x%2+%3+%4")
                                 .arg(covering.width())
                                 .arg(covering.height())
                                 .arg(qMax(0, covering.x()))
                                 .arg(qMax(0, covering.y())),
                             "covering the console"});
    QVERIFY(cover.waitForStarted(10000));
    QVERIFY2(waitUntil([&] { return sameShare(screenArea(box), boxBefore) < 0.5; }, 30000),
             "the covering window did not show");
    session->screenshot("02_covered");
    cover.kill();
    QVERIFY(cover.waitForFinished(10000));
    const bool repainted = waitUntil(
        [&] {
            return sameShare(screenArea(box), boxBefore) > 0.99 &&
                   sameShare(screenArea(mainArea), mainBefore) > 0.98;
        },
        30000);
    session->screenshot("03_uncovered");
    QVERIFY2(repainted, "the console did not paint again after it was uncovered");

    // A click on the menu's first entry beside the box changes nothing.
    const QImage menuBefore = session->area(ConsoleSession::MENU);
    QVERIFY(session->openMenu(0));
    QVERIFY(labelShows(WAIT_TEXT));

    // The agent answers: the result box, then the page as it was.
    QVERIFY(QFile(holdDir + "/release").open(QIODevice::WriteOnly));
    QVERIFY2(waitUntil([&] { return labelShows(SAVED_TEXT); }, 120000),
             qPrintable(AccessibleTree::dump(tree->nodes(CONSOLE))));
    session->screenshot("04_saved");
    QVERIFY(!labelShows(WAIT_TEXT));
    QVERIFY(session->closeMessageBox());
    // The closed result box stays in the tree, hidden; the page takes
    // input again.
    const bool pageBack = waitUntil(
        [&] {
            nodes = tree->nodes(CONSOLE);
            pdf = find(nodes, "push button", PDF_BUTTON);
            return pdf && pdf->enabled;
        },
        30000);
    session->screenshot("05_after");
    QVERIFY2(pageBack, qPrintable(AccessibleTree::dump(nodes)));
    QVERIFY(session->waitStill(ConsoleSession::MENU));
    // The menu takes the focus back from the box: its frame is not a
    // change of entry.
    QVERIFY2(sameShare(session->area(ConsoleSession::MENU), menuBefore) > 0.98,
             "the menu changed with a click made while the console waited");
}

QTEST_GUILESS_MAIN(tst_ConsoleWhileAgentWorks)
#include "tst_consolewhileagentworks.moc"
