// The real console on its own X display, logged on once to a new agent with
// the UPS simulator: a Submit of a settings page that nobody changed is taken
// ("Submitted") and neither writes a settings file nor logs an event, also
// when it is the page's first. The schedule setting page once logged its
// shutdown warning again (1017) though nothing had changed; a new agent's
// first Submits stored outlet A's effective time (1011), the start-up
// command delay (1113), the unset battery date and the defaults of the log
// term and the agent network. A change submitted after them all is the only
// event they leave, so an event of theirs that was still on its way would
// show before it. The pages' buttons and fields are found through the
// desktop's accessibility service, the "Submitted" notice by its colour (it
// keeps its text after it faded); each row leaves screenshots under
// artefacts/.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "ShownControl.h"

#include <QtTest>

#include <QDir>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QRect CONTENTS(200, 0, 800, 730);

} // namespace

class tst_UnchangedSubmit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void unchangedSubmitWritesAndLogsNothing_data();
    void unchangedSubmitWritesAndLogsNothing();
    void laterChangeIsTheOnlyEvent();

private:
    QRect page() { return CONTENTS.translated(session->mainWindow().geometry.topLeft()); }
    // Every settings file by name: its modification time, a line feed, its
    // contents.
    QMap<QString, QString> settingsFiles() const;
    static QString written(const QString &name, const QString &before, const QString &after);
    // The lowest button of that name the page shows.
    QRect lowestButton(const QString &name);
    bool noticeShowing();
    bool openForm(const QString &screenId, const QString &opener);
    // Clicks the page's button, then waits for the notice of a taken Submit;
    // why it did not come, for a failure message.
    bool submitTaken(const QString &button, QString *why);
    QString eventsSince(int first) const;

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
    // The events logged before the first row.
    int eventsBefore = 0;
};

QMap<QString, QString> tst_UnchangedSubmit::settingsFiles() const
{
    QMap<QString, QString> files;
    const QDir dir(session->agent().iniDir());
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            files.insert(
                info.fileName(),
                info.fileTime(QFileDevice::FileModificationTime).toString(Qt::ISODateWithMs) +
                    '\n' + QString::fromUtf8(file.readAll()));
    }
    return files;
}

QString tst_UnchangedSubmit::written(const QString &name, const QString &before,
                                     const QString &after)
{
    // The time, then the lines that changed.
    const QStringList old = before.split('\n');
    const QStringList now = after.split('\n');
    QStringList changed{name + " written at " + now.value(0) + " (before: " +
                        (before.isEmpty() ? QStringLiteral("none") : old.value(0)) + ")"};
    for (const QString &line : now.mid(1)) {
        if (!old.contains(line))
            changed << "+ " + line;
    }
    for (const QString &line : old.mid(1)) {
        if (!now.contains(line))
            changed << "- " + line;
    }
    // The same lines: written again, or in another order.
    if (changed.size() == 1)
        changed << before.mid(before.indexOf('\n')).toUtf8().toPercentEncoding(" =[]") << "->"
                << after.mid(after.indexOf('\n')).toUtf8().toPercentEncoding(" =[]");
    return changed.join('\n');
}

QRect tst_UnchangedSubmit::lowestButton(const QString &name)
{
    QRect lowest;
    const QRect area = page();
    for (const AccessibleTree::Node &node : tree.nodes(CONSOLE)) {
        if (node.role == QLatin1String("push button") && node.name == name && node.showing &&
            node.enabled && area.contains(node.extents.center()) &&
            (lowest.isNull() || node.extents.top() > lowest.top()))
            lowest = node.extents;
    }
    return lowest;
}

bool tst_UnchangedSubmit::noticeShowing()
{
    // The notice keeps its text after it faded, so it is told by its colour.
    return session->toastShown();
}

bool tst_UnchangedSubmit::openForm(const QString &screenId, const QString &opener)
{
    // The top entry closes every group, so that each page opens the same way.
    if (!session->openMenu(1) || !session->waitStill(ConsoleSession::MENU) ||
        !session->openPage(screenId, CONTENTS))
        return false;
    return opener.isEmpty() ||
           (clickShownControl(*session, tree, CONSOLE, "push button", opener, page()) &&
            session->waitStill(CONTENTS));
}

bool tst_UnchangedSubmit::submitTaken(const QString &button, QString *why)
{
    // The notice of the row before has faded (it shows for two seconds).
    if (!waitUntil([&] { return !noticeShowing(); }, 20000, 100)) {
        *why = "the notice of the last Submit still shows";
        return false;
    }
    QRect at;
    waitUntil([&] { return !(at = lowestButton(button)).isNull(); }, 20000);
    if (at.isNull()) {
        *why = "no " + button + " shows: " + AccessibleTree::dump(tree.nodes(CONSOLE));
        return false;
    }
    if (!session->click(at.center())) {
        *why = "the click failed";
        return false;
    }
    QString box;
    const bool answered = waitUntil(
        [&] {
            if (noticeShowing())
                return true;
            box = session->waitForMessageBox(100);
            return !box.isEmpty();
        },
        30000, 50);
    if (answered && box.isEmpty())
        return true;
    *why = answered ? "refused with a message box: " + tree.names(CONSOLE, "label").join('|')
                    : "no notice and no message: " + session->consoleOutput().right(1500);
    return false;
}

QString tst_UnchangedSubmit::eventsSince(int first) const
{
    QStringList logged;
    const QList<AgentFixture::Event> events = session->agent().events();
    for (int i = first; i < events.size(); ++i)
        logged << QStringLiteral("%1 %2").arg(events.at(i).id).arg(events.at(i).detail);
    return logged.join(QStringLiteral("; "));
}

void tst_UnchangedSubmit::initTestCase()
{
    // A new agent: no Submit before the table, so that each page's first
    // Submit meets the files as a new agent has them (outlet A stored below
    // its effective time, keys left to their defaults, no event log term
    // file).
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    // The console joins the accessibility bus once the first walk raised it.
    QVERIFY(waitUntil([&] { return !tree.nodes(CONSOLE).isEmpty(); }, 30000));
    eventsBefore = session->agent().events().size();
}

void tst_UnchangedSubmit::unchangedSubmitWritesAndLogsNothing_data()
{
    QTest::addColumn<QString>("screen");
    // The button that opens the page's form first; none when it shows.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("submit");

    const QString submit = QStringLiteral("Submit");
    const QString logOption = QStringLiteral("Log Option");
    QTest::newRow("shutdown parameters")
        << "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING" << QString() << submit;
    QTest::newRow("easy shutdown parameters")
        << "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY" << QString() << submit;
    QTest::newRow("shutdown options") << "SCREEN_ID_OPTION_SETTING" << QString() << submit;
    QTest::newRow("schedule setting") << "SCREEN_ID_SCHEDULE_SETTING" << QString() << submit;
    QTest::newRow("event log options") << "SCREEN_ID_EVENT_LOG" << logOption << submit;
    QTest::newRow("data log options") << "SCREEN_ID_DATA_LOG" << logOption << submit;
    QTest::newRow("UPS start-up") << "SCREEN_ID_UPS_STARTUP_SETTING" << QString() << submit;
    QTest::newRow("UPS setting") << "SCREEN_ID_UPS_SETTING" << QString() << submit;
    QTest::newRow("communication setting")
        << "SCREEN_ID_COMMUNICATION_SETTINGS" << QString() << submit;
    QTest::newRow("synchronisation") << "SCREEN_ID_SYNCHRONIZATION_SETTING" << QString() << submit;
    QTest::newRow("administrator information")
        << "SCREEN_ID_ADMINISTRATOR_INFO" << QString() << QStringLiteral("Set");
}

void tst_UnchangedSubmit::unchangedSubmitWritesAndLogsNothing()
{
    QFETCH(QString, screen);
    QFETCH(QString, opener);
    QFETCH(QString, submit);
    const QString step = QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "_");

    QVERIFY2(openForm(screen, opener), qPrintable(session->lastError()));
    session->screenshot(step + "_1_shown");
    QString why;
    const QMap<QString, QString> before = settingsFiles();
    const int logged = session->agent().events().size();
    QVERIFY2(submitTaken(submit, &why), qPrintable(why));
    session->screenshot(step + "_2_submitted");
    const QMap<QString, QString> after = settingsFiles();
    for (auto file = after.constBegin(); file != after.constEnd(); ++file)
        QVERIFY2(before.value(file.key()) == file.value(),
                 qPrintable(written(file.key(), before.value(file.key()), file.value())));
    QCOMPARE(after.keys(), before.keys());
    // What reached the log by now; laterChangeIsTheOnlyEvent makes sure of
    // what was still on its way.
    QVERIFY2(session->agent().events().size() == logged, qPrintable(eventsSince(logged)));
}

void tst_UnchangedSubmit::laterChangeIsTheOnlyEvent()
{
    const QString screen = QStringLiteral("SCREEN_ID_SCHEDULE_SETTING");
    QVERIFY2(openForm(screen, QString()), qPrintable(session->lastError()));
    QRect field;
    QVERIFY(waitUntil(
        [&] {
            const AccessibleTree::Node node = tree.find(
                CONSOLE, QStringLiteral("text"), QStringLiteral("Schedule Shutdown Warning Start"));
            field = node.showing ? node.extents : QRect();
            return !field.isNull();
        },
        20000));
    QVERIFY(session->click(field.center()));
    QVERIFY(session->key("ctrl+a"));
    QVERIFY(session->type(QStringLiteral("300")));
    QString why;
    QVERIFY2(submitTaken(QStringLiteral("Submit"), &why), qPrintable(why));
    session->screenshot("changed_submitted");
    QVERIFY2(
        waitUntil(
            [&] {
                return session->agent().iniValue("scheduler.ini", "PRE_SHUTDOWN_WARNING_SECONDS") ==
                       QLatin1String("300");
            },
            20000),
        qPrintable(session->agent().iniValue("scheduler.ini", "PRE_SHUTDOWN_WARNING_SECONDS")));
    QVERIFY2(session->agent().waitForEvent(1017, 20000), qPrintable(eventsSince(eventsBefore)));
    // Logged in order: an event of an unchanged Submit would stand before it.
    const QList<AgentFixture::Event> events = session->agent().events();
    QVERIFY2(events.size() == eventsBefore + 1 && events.last().id == 1017,
             qPrintable(eventsSince(eventsBefore)));
}

QTEST_MAIN(tst_UnchangedSubmit)
#include "tst_unchangedsubmit.moc"
