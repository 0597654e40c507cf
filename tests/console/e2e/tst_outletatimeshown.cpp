// The real console logged on to the real agent, each row from a data root of
// its own: the Shutdown Parameter page shows outlet A's time as the agent
// will stop it, not before this computer has shut down nor before outlet B,
// in the fields and on the time line. Read through the desktop's
// accessibility service; each row leaves a screenshot under artefacts/.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "ShownControl.h"

#include <QtTest>

namespace {
const QString CONSOLE = QStringLiteral("Monivo");
const QString FULL = QStringLiteral("SCREEN_ID_SHUTDOWN_PARAMETER_SETTING");
} // namespace

class tst_OutletATimeShown : public QObject
{
    Q_OBJECT
private slots:
    void pageShowsTheAgentsOutletATime_data();
    void pageShowsTheAgentsOutletATime();
};

void tst_OutletATimeShown::pageShowsTheAgentsOutletATime_data()
{
    QTest::addColumn<AgentFixture::Values>("outlets"); // empty: no outlet settings file
    // The page's number fields in order: power-failure delay, start delay,
    // script time, OS time, outlets A, C and B, maximum backup time.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("outletALabel");

    QTest::newRow("fresh data root")
        << AgentFixture::Values() << QStringList{"60", "0", "0", "180", "180", "0", "0", "0"}
        << "Time Until Output Stop 3 min";
    QTest::newRow("outlet B stored after outlet A")
        << AgentFixture::Values{{"VERSION", "1.0.0"},
                                {"CONCENT_A_OTHER_TIME", "0"},
                                {"CONCENT_B_OTHER_TIME", "300"}}
        << QStringList{"60", "0", "0", "180", "300", "0", "300", "0"}
        << "Time Until Output Stop 5 min";
}

void tst_OutletATimeShown::pageShowsTheAgentsOutletATime()
{
    QFETCH(AgentFixture::Values, outlets);
    QFETCH(QStringList, fields);
    QFETCH(QString, outletALabel);
    // A console joins only an accessibility bus that comes up after it, so
    // each console gets a tree of its own.
    AccessibleTree tree;
    QVERIFY(tree.start());
    tree.exportEnvironment();
    ConsoleSession session(QStringLiteral(ARTEFACTS_DIR));
    if (!outlets.isEmpty())
        QVERIFY(
            session.agent().writeSettings("ShutdownUPSParam.ini", "SHUTDOWN_UPS_PARAM", outlets));
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    QVERIFY2(session.logOn(), qPrintable(session.lastError()));
    QVERIFY2(session.openPage(FULL), qPrintable(session.lastError()));

    const auto shown = [&] { return tree.texts(CONSOLE); };
    QVERIFY2(waitUntil([&] { return shown() == fields; }, 30000), qPrintable(shown().join(' ')));
    const QString shot = QString("outlet_a_%1").arg(QTest::currentDataTag()).replace(' ', '_');
    QString why;
    QVERIFY2(waitForLabel(tree, session, CONSOLE, outletALabel, shot + "_not_shown", &why),
             qPrintable(why));
    session.screenshot(shot);
}

QTEST_MAIN(tst_OutletATimeShown)
#include "tst_outletatimeshown.moc"
