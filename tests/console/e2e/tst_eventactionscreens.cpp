// The real console on its own X display, logged on to the real agent with the
// UPS simulator: events ticked for a script on the event-action screen are
// stored by the agent and shown ticked again after logging off and on, and a
// power failure then makes the agent run that script. What the tree shows is
// read through the desktop's accessibility service; the tree is kept as a
// screenshot in English, Japanese and Chinese.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "LocalEventScript.h"
#include "ShownControl.h"

#include <QtTest>

#include <algorithm>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString SCREEN = QStringLiteral("SCREEN_ID_ACTION_SETTING");

// Points of the page, in main-window coordinates: the first script's row and
// its Modify button; the tree's first row (the information group) with its
// expander; Submit.
const QPoint FIRST_SCRIPT(400, 153);
const QPoint MODIFY(933, 153);
const QPoint INFORMATION_EXPANDER(226, 340);
const QPoint SUBMIT(839, 603);
const QPoint CANCEL(929, 603);
const QRect CONTENTS(200, 0, 800, 700);
// A point over the tree's rows, for the mouse wheel.
const QPoint TREE_ROWS(500, 450);

// The lines of a tick's box, as the screen shows them: the middle lines of
// its extents, from its left edge, where the box is drawn.
QList<QImage> boxLines(const QImage &screen, const QRect &extents)
{
    QList<QImage> lines;
    const int middle = extents.center().y();
    for (int y = middle - 6; y <= middle + 6; ++y)
        lines << screen.copy(extents.left(), y, qMin(16, extents.width()), 1);
    return lines;
}

bool sameLine(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    int difference = 0;
    for (int x = 0; x < a.width(); ++x)
        difference += qAbs(qGray(a.pixel(x, 0)) - qGray(b.pixel(x, 0)));
    return difference <= 8 * a.width();
}

// How many lines of a tick's box are drawn at its extents, against a box
// drawn whole.
int linesDrawn(const QList<QImage> &lines, const QList<QImage> &whole)
{
    int drawn = 0;
    for (int i = 0; i < lines.size() && i < whole.size(); ++i)
        drawn += sameLine(lines.at(i), whole.at(i)) ? 1 : 0;
    return drawn;
}

} // namespace

class tst_EventActionScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void treeTellsWhatItDraws();
    void tickedEventsAreStoredAndShownAfterLogon();
    void eventsChosenWithoutAMouse();
    void treeInEveryLanguage_data();
    void treeInEveryLanguage();
    void powerFailureRunsTheScript();

private:
    bool openEvents();
    QStringList ticked() { return tree.checkedNames(CONSOLE); }
    QString storedEvents() const;
    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
};

void tst_EventActionScreens::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    // A local script that leaves a mark when the agent runs it, on events
    // only: it does not take part in the shutdown sequence.
    QVERIFY(storeLocalEventScript(agent, QStringLiteral("mark"),
                                  "#!/bin/bash\necho ran >> \"$VYX_ROOT/mark.calls\"\n"));
    // A long power-failure delay: the failure below starts no shutdown
    // while the test runs.
    QVERIFY(agent.writeSettings("ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
                                {{"VERSION", "1.0.0"}, {"WAIT_TIME", "3600"}}));
    agent.acceptSimulatorCommands();
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

QString tst_EventActionScreens::storedEvents() const
{
    QFile ini(session->agent().iniDir() + "/script1.ini");
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("(unreadable)");
    for (const QByteArray &line : ini.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith("REGISTERED_EVENT_LIST="))
            return text.mid(int(qstrlen("REGISTERED_EVENT_LIST=")));
    }
    return QStringLiteral("(missing)");
}

// The screen, the script chosen and its events opened in the tree.
bool tst_EventActionScreens::openEvents()
{
    return session->openPage(SCREEN, CONTENTS) && session->clickMain(FIRST_SCRIPT) &&
           session->waitStill(CONTENTS) && session->clickMain(MODIFY) &&
           session->waitStill(CONTENTS);
}

// The ticks' states and extents against the screen, before and after the
// tree scrolls under the mouse wheel: a tick told showing has its box drawn
// (wholly, or in part at the rows' edges) at its extents, one told hidden has
// none there, and every tick moves by the same distance.
void tst_EventActionScreens::treeTellsWhatItDraws()
{
    QVERIFY2(openEvents(), qPrintable(session->lastError()));
    // The next test opens the events afresh, from the list.
    struct CancelAtEnd
    {
        ConsoleSession &session;
        ~CancelAtEnd()
        {
            session.clickMain(CANCEL);
            session.waitStill(CONTENTS);
        }
    } cancelAtEnd{*session};
    auto ticks = [&] {
        QList<AccessibleTree::Node> found;
        for (const AccessibleTree::Node &node : tree.nodes(CONSOLE)) {
            if (node.role == QLatin1String("check box"))
                found << node;
        }
        return found;
    };
    QList<AccessibleTree::Node> before;
    QVERIFY2(waitUntil(
                 [&] {
                     before = ticks();
                     return std::count_if(before.cbegin(), before.cend(),
                                          [](const auto &n) { return n.showing; }) >= 5;
                 },
                 20000),
             qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    const QPoint atTree = session->mainWindow().geometry.topLeft() + TREE_ROWS;
    QVERIFY(session->regionChanges(CONTENTS, [&] { return session->scroll(atTree, 3); }));
    QVERIFY(session->waitStill(CONTENTS));
    const QList<AccessibleTree::Node> after = ticks();
    const QImage screen = session->grab();
    session->screenshot("00_tree_scrolled");

    QList<AccessibleTree::Node> shown;
    for (const AccessibleTree::Node &node : after) {
        if (node.showing)
            shown << node;
    }
    QVERIFY2(shown.size() >= 5, qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    // A box in the middle of the rows is drawn whole.
    const QList<QImage> whole = boxLines(screen, shown.at(shown.size() / 2).extents);
    QStringList wrong;
    for (int i = 0; i < after.size(); ++i) {
        const AccessibleTree::Node &tick = after.at(i);
        const int drawn = linesDrawn(boxLines(screen, tick.extents), whole);
        const bool edge =
            !shown.isEmpty() && (tick.name == shown.first().name || tick.name == shown.last().name);
        const bool right = tick.showing ? drawn == whole.size() || (edge && drawn > 0) : drawn == 0;
        if (!right)
            wrong << QStringLiteral("%1 told %2 at %3,%4, %5 of %6 lines of its box drawn there")
                         .arg(tick.name, tick.showing ? "showing" : "hidden")
                         .arg(tick.extents.x())
                         .arg(tick.extents.y())
                         .arg(drawn)
                         .arg(whole.size());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    // The rows moved up together, and some went out of sight.
    QSet<int> moves;
    int gone = 0;
    for (const AccessibleTree::Node &old : before) {
        const auto now = std::find_if(after.cbegin(), after.cend(),
                                      [&](const auto &n) { return n.name == old.name; });
        if (now == after.cend())
            continue;
        moves.insert(now->extents.y() - old.extents.y());
        gone += old.showing && !now->showing ? 1 : 0;
    }
    QCOMPARE(moves.size(), 1);
    QVERIFY2(*moves.cbegin() < 0, qPrintable(QString::number(*moves.cbegin())));
    QVERIFY(gone > 0);
}

void tst_EventActionScreens::tickedEventsAreStoredAndShownAfterLogon()
{
    QVERIFY2(openEvents(), qPrintable(session->lastError()));
    QVERIFY2(waitUntil([&] { return ticked().isEmpty(); }, 20000), qPrintable(ticked().join('|')));
    // The warnings come into view once the information group is closed.
    QVERIFY(session->clickMain(INFORMATION_EXPANDER));
    QVERIFY(session->waitStill(CONTENTS));
    // The ticks are clicked where the tree reports them, once they show
    // there after the group above closed: a click on the tick ticks its row.
    const QStringList chosen{"Power Failure", "Over Load"};
    for (const QString &event : chosen)
        QVERIFY2(clickShownControl(*session, tree, CONSOLE, QStringLiteral("check box"), event,
                                   session->mainWindow().geometry),
                 qPrintable(event + "\n" + AccessibleTree::dump(tree.nodes(CONSOLE))));
    QVERIFY2(waitUntil([&] { return ticked() == chosen; }, 20000),
             qPrintable(ticked().join('|') + "\n" + AccessibleTree::dump(tree.nodes(CONSOLE))));
    session->screenshot("01_events_ticked");
    QVERIFY(session->clickMain(SUBMIT));
    QVERIFY2(waitUntil([&] { return storedEvents() == "2001,2006"; }, 20000),
             qPrintable(storedEvents()));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("02_submitted");

    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(openEvents());
    // The console remembers the closed group for this script.
    QVERIFY2(waitUntil([&] { return ticked() == chosen; }, 20000), qPrintable(ticked().join('|')));
    session->screenshot("03_read_back_after_logon");
}

// A screen reader user, the tree only: the script's row chosen with its
// press, its Modify pressed, an event's tick toggled and Submit pressed
// store the events left ticked.
void tst_EventActionScreens::eventsChosenWithoutAMouse()
{
    // The page afresh, not as the test before left it (its events open).
    QVERIFY2(session->openPage(QStringLiteral("SCREEN_ID_TOP"), CONTENTS) &&
                 session->openPage(SCREEN, CONTENTS),
             qPrintable(session->lastError()));
    QCOMPARE(storedEvents(), QStringLiteral("2001,2006"));
    QString why;
    const QString button = QStringLiteral("push button");
    const QString press = QStringLiteral("Press");
    const QStringList chosen{"Power Failure", "Over Load"};
    QVERIFY2(chooseRow(tree, *session, CONSOLE, QStringLiteral("mark"), &why), qPrintable(why));
    QVERIFY2(actUntil(
                 tree, *session, CONSOLE, button, QStringLiteral("Modify"), press,
                 [&] { return ticked() == chosen; }, &why),
             qPrintable(why));
    QVERIFY2(actUntil(
                 tree, *session, CONSOLE, QStringLiteral("check box"), QStringLiteral("Over Load"),
                 QStringLiteral("Toggle"), [&] { return ticked() == QStringList{"Power Failure"}; },
                 &why),
             qPrintable(why));
    QVERIFY2(actUntil(
                 tree, *session, CONSOLE, button, QStringLiteral("Submit"), press,
                 [&] { return storedEvents() == "2001"; }, &why),
             qPrintable(why + storedEvents()));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("04_submitted_by_keys");
}

void tst_EventActionScreens::treeInEveryLanguage_data()
{
    ConsoleSession::addLanguageRows();
}

void tst_EventActionScreens::treeInEveryLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    if (!locale.isEmpty())
        QVERIFY2(session->restartConsole(locale), qPrintable(session->lastError()));
    QVERIFY(openEvents());
    session->screenshot("10_event_tree_" + tag);
}

// The stored events reach the agent's script component: mains fails, and
// the agent runs the script for event 2001.
void tst_EventActionScreens::powerFailureRunsTheScript()
{
    AgentFixture &agent = session->agent();
    const QString mark = agent.root() + "/mark.calls";
    QVERIFY(!QFile::exists(mark));
    QVERIFY(agent.simulatorCommand("at 0 mains off"));
    QVERIFY(agent.waitForEvent(2001, 30000));
    // The shell creates the file before it writes to it: only its content
    // says the script ran to its end.
    QByteArray calls;
    auto readCalls = [&] {
        QFile file(mark);
        calls = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return calls == "ran\n";
    };
    QVERIFY2(waitUntil(readCalls, 30000),
             qPrintable("mark.calls holds \"" + QString::fromLatin1(calls) + "\"\n" +
                        agent.agentOutput().right(2000)));
    QVERIFY(agent.simulatorCommand("at 0 mains on"));
}

QTEST_MAIN(tst_EventActionScreens)
#include "tst_eventactionscreens.moc"
