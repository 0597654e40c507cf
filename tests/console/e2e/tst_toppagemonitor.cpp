// The top page of the real console watching the real agent with the UPS
// simulator on a private X display: after logging on, the page shows the
// simulated UPS's input voltage, load and battery level; once the
// simulator's mains power fails, it shows the UPS on battery and the
// power-failure event within two refreshes. What the page shows is read the
// way a screen reader reads it; a screenshot is kept before and after.

#include "AccessibleTree.h"
#include "ConsoleSession.h"

#include <QtTest>

#include <memory>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
// The agent's shortest data update interval, to which it raises the
// session's shorter setting: the top page's refresh period.
constexpr int kRefreshMs = 10000;

} // namespace

class tst_TopPageMonitor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsTheUpsAndItsPowerFailure();

private:
    QStringList shown(const QString &role) { return tree.names(CONSOLE, role); }
    QString shownTree() { return AccessibleTree::dump(tree.nodes(CONSOLE)); }
    // The six values of the status panel, in their order on the page.
    QStringList readings();
    bool eventShown(const QString &text);
    bool mainsFailed();

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
};

void tst_TopPageMonitor::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    // Mains fails once the console has had time to log on; the battery and
    // the shutdown countdown outlast the test, so the console stays on.
    const QString scenario =
        agent.scenarioCopy(QStringLiteral("on-line.scn"), "drain 0.2\nat 30 mains off\n");
    QVERIFY(!scenario.isEmpty());
    QVERIFY(agent.writeShutdownTimes(600, 1, 1, 14));
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(scenario), qPrintable(session->lastError()));
}

QStringList tst_TopPageMonitor::readings()
{
    // Each value is named by its row's title and holds the reading as its
    // text, as a screen reader tells it; a row not shown reads "?".
    static const QStringList titles{"Input Voltage",    "Output Voltage", "Input Frequency",
                                    "Output Frequency", "Connection Load", "Battery Level"};
    const QList<AccessibleTree::Node> nodes = tree.nodes(CONSOLE);
    QStringList values;
    for (const QString &title : titles) {
        QString value = QStringLiteral("?");
        for (const AccessibleTree::Node &node : nodes) {
            if (node.role == QLatin1String("text") && node.name == title && node.showing)
                value = node.text;
        }
        values << value;
    }
    return values;
}

bool tst_TopPageMonitor::eventShown(const QString &text)
{
    for (const QString &label : shown(QStringLiteral("label"))) {
        if (label.contains(text))
            return true;
    }
    return false;
}

bool tst_TopPageMonitor::mainsFailed()
{
    session->agent().pollSimulator();
    return session->agent().simulatorLines().contains(QStringLiteral("MAINS OFF"));
}

void tst_TopPageMonitor::showsTheUpsAndItsPowerFailure()
{
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));

    // On mains: 100.0 V in and out, 60.0 Hz, 25 % load and a full battery,
    // as the simulator's status line and battery reply give them.
    QTRY_VERIFY2_WITH_TIMEOUT(shown(QStringLiteral("label")).contains(QStringLiteral("UPS Status")),
                              qPrintable(shownTree()), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(readings(),
                              (QStringList{"100.0", "100.0", "60.0", "60.0", "25", "100"}), 30000);
    QVERIFY2(shown(QStringLiteral("label")).contains(QStringLiteral("In commercial operation")),
             qPrintable(shownTree()));
    QVERIFY(!session->screenshot(QStringLiteral("before_mains_failure")).isEmpty());
    QVERIFY2(!mainsFailed(), "mains failed before the page showed the UPS on mains power");

    // The power failure, within two refreshes once the agent has logged it.
    QTRY_VERIFY_WITH_TIMEOUT(mainsFailed(), 40000);
    QVERIFY(session->agent().waitForEvent(2001, 10000));
    QTRY_VERIFY2_WITH_TIMEOUT(
        eventShown(QStringLiteral(" Power Failure")) &&
            shown(QStringLiteral("label")).contains(QStringLiteral("Backing up")),
        qPrintable(shownTree()), 2 * kRefreshMs + 5000);
    QCOMPARE(readings().first(), QStringLiteral("0.0"));
    QVERIFY(!session->screenshot(QStringLiteral("after_mains_failure")).isEmpty());
}

QTEST_GUILESS_MAIN(tst_TopPageMonitor)
#include "tst_toppagemonitor.moc"
