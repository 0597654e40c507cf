// The real console on its own X display, logged on to the real agent with the
// UPS simulator: events ticked for a script on the event-action screen are
// stored by the agent and shown ticked again after logging off and on, and a
// power failure then makes the agent run that script. What the tree shows is
// read through the desktop's accessibility service; the tree is kept as a
// screenshot in English, Japanese and Chinese.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "ShownControl.h"

#include <QtTest>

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
const QRect CONTENTS(200, 0, 800, 700);

} // namespace

class tst_EventActionScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tickedEventsAreStoredAndShownAfterLogon();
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
    const QString scripts = agent.rooted("/Users/Shared/KAVEX/VYX/1.0");
    QVERIFY(QDir().mkpath(scripts));
    QFile script(scripts + "/mark.sh");
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/bash\necho ran >> \"$VYX_ROOT/mark.calls\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(agent.writeSettings("script1.ini", "SCRIPT_SETTING",
                                {{"SCRIPT_NUM", "1"},
                                 {"SCRIPT_NAME", "mark"},
                                 {"PROTOCOL", "4"},
                                 {"HOSTNAME", ""},
                                 {"HOST_OS", "0"},
                                 {"CHAR_SET", "UTF-8"},
                                 {"GENERAL_USER_NAME", ""},
                                 {"GENERAL_USER_PASS", ""},
                                 {"ADMIN_USER_NAME", ""},
                                 {"ADMIN_USER_PASS", ""},
                                 {"MAX_RETRY", "0"},
                                 {"CONNECTION_TIMEOUT", "10"},
                                 {"SCRIPT_PATH", "mark.sh"},
                                 {"SHUTDOWN_TIME", "10"},
                                 {"ENABLED_EXEC_SHUTDOWN", "0"},
                                 {"REGISTERED_EVENT_LIST", ""},
                                 {"PRIORITY", "1"},
                                 {"VERSION", "1.0.0"}}));
    QFile::setPermissions(agent.iniDir() + "/script1.ini", QFile::ReadOwner | QFile::WriteOwner);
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
