// The real console on its own X display, logged on to the real agent with the
// UPS simulator: the system information has just been saved and its result
// box ("Saved.") is still open when the mains fail and the agent starts its
// shutdown. The console goes back to the agent list and its box tells why:
// the agent has started a shutdown, not that the connection is cut. Then,
// the agent stopped, a manual agent search says the agent cannot be reached:
// there never was a connection to be cut.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "ShownControl.h"

#include <QtTest>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString SAVED = QStringLiteral("Saved.");
const QString LOGGED_OFF =
    QStringLiteral("The agent has started a shutdown, so you have been logged off.");
const QString CUT = QStringLiteral("The connection is cut.");
// The system information page's Save, in main-window coordinates.
const QPoint SAVE_BUTTON(929, 267);
constexpr int kCountdownS = 3;

} // namespace

class tst_ShutdownLogoffReason : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void reasonReplacesAnOpenResultBox();
    void searchWithTheAgentStopped();

private:
    // The texts of the console's labels.
    QStringList shownLabels();

    std::unique_ptr<AccessibleTree> tree;
    std::unique_ptr<ConsoleSession> session;
};

void tst_ShutdownLogoffReason::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    // The system information names the operating system from here.
    QVERIFY(QDir().mkpath(agent.rooted(QStringLiteral("/etc"))));
    QFile osRelease(agent.rooted(QStringLiteral("/etc/os-release")));
    QVERIFY(osRelease.open(QIODevice::WriteOnly));
    osRelease.write("NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    osRelease.close();
    QVERIFY(agent.writeShutdownTimes(kCountdownS, 1, 1, 600));
    agent.acceptSimulatorCommands();
    // A slow drain: the battery outlasts the sequence.
    const QString scenario = agent.scenarioCopy(QStringLiteral("on-line.scn"), "drain 0.1\n");
    QVERIFY(!scenario.isEmpty());
    tree = std::make_unique<AccessibleTree>();
    QVERIFY(tree->start());
    tree->exportEnvironment();
    QVERIFY2(session->start(scenario), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));
}

QStringList tst_ShutdownLogoffReason::shownLabels()
{
    QStringList shown;
    for (const AccessibleTree::Node &node : tree->nodes(CONSOLE)) {
        if (node.role == QLatin1String("label"))
            shown << node.name;
    }
    return shown;
}

void tst_ShutdownLogoffReason::reasonReplacesAnOpenResultBox()
{
    QVERIFY2(session->openPage("SCREEN_ID_SYSTEM_INFO"), qPrintable(session->lastError()));
    QVERIFY(session->clickMain(SAVE_BUTTON));
    QStringList labels;
    const auto shows = [&](const QString &start) {
        labels = shownLabels();
        for (const QString &label : qAsConst(labels)) {
            if (label.startsWith(start))
                return true;
        }
        return false;
    };
    QVERIFY2(waitUntil([&] { return shows(SAVED); }, 60000), qPrintable(labels.join(" | ")));
    session->screenshot("01_saved");

    // The box stays open; the mains fail and the countdown runs out.
    AgentFixture &agent = session->agent();
    QVERIFY(agent.simulatorCommand("at 0 mains off"));
    QVERIFY2(waitUntil([&] { return shows(LOGGED_OFF); }, 90000),
             qPrintable(labels.join(" | ") + "\n" + agent.timeline()));
    QVERIFY2(session->waitForAgentList(), qPrintable(session->lastError()));
    QVERIFY(session->waitStill(ConsoleSession::CONTENTS));
    session->screenshot("02_logged_off");
    // The reason stays: nothing said after it covers it.
    QVERIFY2(shows(LOGGED_OFF) && !shows(CUT) && !shows(SAVED), qPrintable(labels.join(" | ")));
}

void tst_ShutdownLogoffReason::searchWithTheAgentStopped()
{
    QVERIFY(session->closeMessageBox());
    QCOMPARE(session->agent().stopAgent(), 0);
    QRect search;
    QVERIFY2(waitUntil(
                 [&] {
                     search = shownControl(*tree, CONSOLE, "push button", "Search",
                                           session->mainWindow().geometry);
                     return !search.isNull();
                 },
                 30000),
             qPrintable(AccessibleTree::dump(tree->nodes(CONSOLE))));
    // The address field is just left of the button.
    QVERIFY(session->click(search.center() - QPoint(search.width() / 2 + 40, 0)));
    QVERIFY(session->type(QStringLiteral("127.0.0.1")));
    QVERIFY(session->click(search.center()));
    const QString unreachable =
        QStringLiteral("The connection failed.\nAgent: this computer\n"
                       "The agent cannot be reached or refused the connection.");
    QStringList labels;
    const bool told = waitUntil(
        [&] {
            labels = shownLabels();
            return labels.contains(unreachable);
        },
        30000);
    session->screenshot("03_search_unreachable");
    QVERIFY2(told, qPrintable(labels.join(" | ")));
    QVERIFY(!labels.contains(CUT));
}

QTEST_GUILESS_MAIN(tst_ShutdownLogoffReason)
#include "tst_shutdownlogoffreason.moc"
