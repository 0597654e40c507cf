// The real console on its own X display, logged on to the real agent with the
// UPS simulator: a number typed into a form's field and submitted with a
// click of the mouse on Submit, without Tab or Return first, is the number
// the agent stores, and a new logon shows it. The console once read such a
// field as it was before the typing, stored nothing and said "Submitted".
// A number outside the field's range, or typed with a sign, is refused with
// the range named, and the stored value stays; an emptied maximum backup
// time shows the stored time again and stores no 0. The immediate
// shutdown's wait, typed above its range or with a sign, is refused with
// its range the same way, and no shutdown begins. The fields (named by their labels, holding
// their values) and buttons are found and read through the desktop's accessibility service; each
// row leaves screenshots under artefacts/.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "ShownControl.h"

#include <QtTest>

#include <algorithm>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QRect CONTENTS(200, 0, 800, 730);
// The data-log page's "Log Option", which opens its option boxes.
const QPoint DATA_LOG_OPTION(947, 711);

// A row of the table, or nothing where the row is left out.
struct Row
{
    QTestData *data = nullptr;
    template <typename T> Row &operator<<(const T &value)
    {
        if (data)
            *data << value;
        return *this;
    }
};

} // namespace

class tst_TypedValueSubmit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clickedSubmitStoresTypedValue_data();
    void clickedSubmitStoresTypedValue();
    // Last: a wait the dialog took would start a shutdown.
    void immediateShutdownRefusesTypedWait_data();
    void immediateShutdownRefusesTypedWait();

private:
    // The page's area on the screen.
    QRect page() { return CONTENTS.translated(session->mainWindow().geometry.topLeft()); }
    // The page's fields of one role that show, in the tree's order.
    QList<AccessibleTree::Node> shown(const QString &role);
    // What they hold: a field its text, a combo box the entry it tells.
    QStringList shownValues(const QString &role);
    bool openForm(const QString &screenId);
    // The Submit nearest below a field.
    QRect submitBelow(const QRect &field);
    // The events logged from the first on, for a failure message.
    QString eventsSinceText(int first);
    // Whether the console's tree has a node of that name (a message's text).
    bool anyNodeNamed(const QString &name);

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
};

QList<AccessibleTree::Node> tst_TypedValueSubmit::shown(const QString &role)
{
    QList<AccessibleTree::Node> found;
    const QRect area = page();
    for (const AccessibleTree::Node &node : tree.nodes(CONSOLE)) {
        if (node.role == role && node.showing && area.contains(node.extents.center()))
            found << node;
    }
    return found;
}

QStringList tst_TypedValueSubmit::shownValues(const QString &role)
{
    QStringList values;
    for (const AccessibleTree::Node &node : shown(role))
        values << (node.role == QLatin1String("text") ? node.text
                   : node.description.isEmpty()       ? node.name
                                                      : node.description);
    return values;
}

bool tst_TypedValueSubmit::openForm(const QString &screenId)
{
    // The top entry closes every group, so that each form opens the same way.
    if (!session->openMenu(1) || !session->waitStill(ConsoleSession::MENU))
        return false;
    if (screenId == QLatin1String("SCREEN_ID_DATA_LOG"))
        return session->openPage(screenId, CONTENTS) && session->clickMain(DATA_LOG_OPTION) &&
               session->waitStill(CONTENTS);
    return session->openPage(screenId, CONTENTS);
}

QRect tst_TypedValueSubmit::submitBelow(const QRect &field)
{
    QRect best;
    for (const AccessibleTree::Node &node : shown(QStringLiteral("push button"))) {
        if (node.name == QLatin1String("Submit") && node.extents.top() > field.top() &&
            (best.isNull() || node.extents.top() < best.top()))
            best = node.extents;
    }
    return best;
}

void tst_TypedValueSubmit::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    QVERIFY(agent.writeSettings("ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
                                {{"VERSION", "1.0.0"},
                                 {"WAIT_TIME", "22"},
                                 {"SHUTDOWN_DELAY_TIME", "60"},
                                 {"WAIT_EXTERNAL_CMD_TIME", "120"},
                                 {"SHUTDOWN_EXE_TIME", "180"}}));
    QVERIFY(agent.writeSettings("ShutdownUPSParam.ini", "SHUTDOWN_UPS_PARAM",
                                {{"VERSION", "1.0.0"},
                                 {"UPS_AUTO_STOP", "1"},
                                 {"CONCENT_A_OTHER_TIME", "600"},
                                 {"CONCENT_B_OTHER_TIME", "420"},
                                 {"CONCENT_C_OTHER_TIME", "0"}}));
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

void tst_TypedValueSubmit::clickedSubmitStoresTypedValue_data()
{
    QTest::addColumn<QString>("screen");
    // The field among the page's text fields (combo boxes for "wheel").
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("shownBefore");
    // Typed after a click into the field; "wheel" turns a box's wheel one
    // notch up instead, to the entry above.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    // The message of a refused value; empty when it is stored.
    QTest::addColumn<QString>("refusal");

    // Each CTest entry takes the rows whose tags match VYX_TYPED_ROWS (all
    // when it is unset), so that none of them runs long.
    const QRegularExpression wanted(qEnvironmentVariable("VYX_TYPED_ROWS", ".*"));
    QVERIFY2(wanted.isValid(), qPrintable(wanted.pattern()));
    const auto row = [&](const char *tag) {
        return Row{wanted.match(QLatin1String(tag)).hasMatch() ? &QTest::newRow(tag) : nullptr};
    };

    const QString full = "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING";
    const QString com = "SCREEN_ID_COMMUNICATION_SETTINGS";
    row("shutdown parameters, power failure delay") << full << 0 << "22"
                                                    << "24"
                                                    << "ShutdownOSParam.ini"
                                                    << "WAIT_TIME"
                                                    << "24" << QString();
    row("shutdown parameters, power failure delay out of range")
        << full << 0 << "24"
        << "99999"
        << "ShutdownOSParam.ini"
        << "WAIT_TIME"
        << "24" << QStringLiteral("Enter a value from 0 to 36000 for Power Failure Delay Time.");
    row("shutdown parameters, outlet A") << full << 4 << "600"
                                         << "900"
                                         << "ShutdownUPSParam.ini"
                                         << "CONCENT_A_OTHER_TIME"
                                         << "900" << QString();
    // Typed only, 0 to 9999 minutes: a longer number is refused whole, never
    // cut to its first four digits, and an emptied field shows the stored
    // time again, never 0.
    const QString maxBackup = "Enter a value from 0 to 9999 for Power Failure Maximum Backup Time.";
    row("shutdown parameters, maximum backup time") << full << 7 << "0"
                                                    << "120"
                                                    << "UPSParam.ini"
                                                    << "PARAM_DATA_MAX_BACKUP_TIME"
                                                    << "120" << QString();
    row("shutdown parameters, maximum backup time out of range") << full << 7 << "120"
                                                                 << "99999"
                                                                 << "UPSParam.ini"
                                                                 << "PARAM_DATA_MAX_BACKUP_TIME"
                                                                 << "120" << maxBackup;
    row("shutdown parameters, maximum backup time emptied")
        << full << 7 << "120" << QString() << "UPSParam.ini"
        << "PARAM_DATA_MAX_BACKUP_TIME"
        << "120" << QString();
    row("easy shutdown parameters, OS shutdown time")
        << "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY" << 3 << "180"
        << "200"
        << "ShutdownOSParam.ini"
        << "SHUTDOWN_EXE_TIME"
        << "200" << QString();
    row("schedule setting, shutdown warning") << "SCREEN_ID_SCHEDULE_SETTING" << 0 << "600"
                                              << "300"
                                              << "scheduler.ini"
                                              << "PRE_SHUTDOWN_WARNING_SECONDS"
                                              << "300" << QString();
    row("communication setting, data update time") << com << 1 << "10"
                                                   << "25"
                                                   << "SystemInfoNetworkSetting.ini"
                                                   << "DATA_UPDATE_TIME"
                                                   << "25" << QString();
    row("communication setting, logoff time") << com << 2 << "30"
                                              << "45"
                                              << "SystemInfoNetworkSetting.ini"
                                              << "LOGOUT_TIME"
                                              << "45" << QString();
    // A typed sign stays, so that the port is refused, never stored as 5.
    row("communication setting, access port with a sign")
        << com << 0 << "<port>"
        << "-5"
        << "SystemInfoNetworkSetting.ini"
        << "AGENT_PORT"
        << "<port>" << QStringLiteral("Enter an access port from 0 to 65535.");
    row("log options, data log term") << "SCREEN_ID_DATA_LOG" << 0 << "15"
                                      << "wheel"
                                      << "UPSParam.ini"
                                      << "PARAM_DATA_LOG_RECODE_TERM"
                                      << "14" << QString();
}

void tst_TypedValueSubmit::clickedSubmitStoresTypedValue()
{
    QFETCH(QString, screen);
    QFETCH(int, field);
    QFETCH(QString, shownBefore);
    QFETCH(QString, input);
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    const QString port = QString::number(session->agentPort());
    shownBefore.replace("<port>", port);
    stored.replace("<port>", port);
    const int changesBefore = session->agent().eventIds().count(1110);
    const QString step = QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "_");
    const QString role = input == QLatin1String("wheel") ? "combo box" : "text";
    auto fieldShows = [&](const QString &value) {
        return waitUntil([&] { return shownValues(role).value(field) == value; }, 30000);
    };

    QVERIFY2(openForm(screen), qPrintable(session->lastError()));
    QVERIFY2(fieldShows(shownBefore), qPrintable(shownValues(role).join('|')));
    const QRect at = shown(role).value(field).extents;
    const QRect submit = submitBelow(at);
    QVERIFY2(!submit.isNull(), qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    if (role == QLatin1String("combo box")) {
        QVERIFY(session->scroll(at.center(), -1));
    } else {
        QVERIFY(session->click(at.center()));
        QVERIFY(session->key("ctrl+a"));
        QVERIFY(input.isEmpty() ? session->key("BackSpace") : session->type(input));
    }
    QVERIFY2(fieldShows(role == QLatin1String("text") ? input : stored),
             qPrintable(shownValues(role).join('|')));
    session->screenshot(step + "_1_entered");
    QVERIFY(session->click(submit.center()));
    if (!refusal.isEmpty()) {
        // Refused before anything is sent: the message names the range,
        // the field keeps what was typed, the agent the stored value.
        QVERIFY2(!session->waitForMessageBox().isEmpty(), "no message box");
        QVERIFY2(waitUntil([&] { return anyNodeNamed(refusal); }, 20000),
                 qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
        session->screenshot(step + "_2_refused");
        QVERIFY(session->closeMessageBox());
        QCOMPARE(session->agent().iniValue(file, key), stored);
        QCOMPARE(shownValues(role).value(field), input);
    }
    QVERIFY2(waitUntil([&] { return session->agent().iniValue(file, key) == stored; }, 20000),
             qPrintable(session->agent().iniValue(file, key)));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot(step + "_2_submitted");
    // A box's section closes with the Submit; a field keeps what was typed.
    if (role == QLatin1String("text") && refusal.isEmpty())
        QCOMPARE(shownValues(role).value(field), stored);

    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(openForm(screen));
    QVERIFY2(fieldShows(stored), qPrintable(shownValues(role).join('|')));
    session->screenshot(step + "_3_after_logon");
    // The maximum backup time is logged once, when it changed.
    if (key == QLatin1String("PARAM_DATA_MAX_BACKUP_TIME")) {
        const bool changed = shownBefore != stored;
        if (changed)
            QVERIFY(session->agent().waitForEvent(1110, 20000));
        QCOMPARE(session->agent().eventIds().count(1110), changesBefore + (changed ? 1 : 0));
    }
}

void tst_TypedValueSubmit::immediateShutdownRefusesTypedWait_data()
{
    QTest::addColumn<QString>("input");
    const QRegularExpression wanted(qEnvironmentVariable("VYX_TYPED_ROWS", ".*"));
    const struct
    {
        const char *tag;
        const char *input;
    } rows[] = {{"immediate shutdown, wait above its range", "700"},
                {"immediate shutdown, wait with a sign", "-5"}};
    for (const auto &row : rows) {
        if (wanted.match(QLatin1String(row.tag)).hasMatch())
            QTest::newRow(row.tag) << QString::fromLatin1(row.input);
    }
}

// The immediate shutdown's wait, typed and followed by a click on OK: a
// number outside 0 to 600 s, or one with a sign, is refused with the range
// and starts no shutdown; the dialog keeps what was typed.
void tst_TypedValueSubmit::immediateShutdownRefusesTypedWait()
{
    if (!QTest::currentDataTag())
        QSKIP("no row of this entry");
    QFETCH(QString, input);
    const QString step = QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "_");
    const QString name = QStringLiteral("Power Failure Delay Time");
    const QString refusal = QStringLiteral("Enter a value from 0 to 600 for %1.").arg(name);
    const QRect screen(0, 0, 4000, 4000);
    const int eventsBefore = session->agent().events().size();
    QVERIFY2(openForm(QStringLiteral("SCREEN_ID_MANUAL_OPERATE")),
             qPrintable(session->lastError()));
    // The section's Run, above the self test's.
    QRect run;
    waitUntil(
        [&] {
            for (const AccessibleTree::Node &node : shown(QStringLiteral("push button"))) {
                if (node.name == QLatin1String("Run") &&
                    (run.isNull() || node.extents.top() < run.top()))
                    run = node.extents;
            }
            return !run.isNull();
        },
        20000);
    QVERIFY2(!run.isNull(), qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    QVERIFY(session->click(run.center()));
    QRect field;
    QVERIFY2(
        waitUntil(
            [&] { return !(field = shownControl(tree, CONSOLE, "text", name, screen)).isNull(); },
            20000),
        qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    QVERIFY(session->click(field.center()));
    QVERIFY(session->key("ctrl+a"));
    QVERIFY(session->type(input));
    const auto fieldText = [&] {
        for (const AccessibleTree::Node &node : tree.nodes(CONSOLE)) {
            if (node.role == QLatin1String("text") && node.name == name && node.showing)
                return node.text;
        }
        return QString();
    };
    QVERIFY2(waitUntil([&] { return fieldText() == input; }, 20000), qPrintable(fieldText()));
    session->screenshot(step + "_1_entered");
    QVERIFY(clickShownControl(*session, tree, CONSOLE, QStringLiteral("push button"),
                              QStringLiteral("OK"), screen));
    QVERIFY2(waitUntil([&] { return anyNodeNamed(refusal); }, 20000),
             qPrintable(eventsSinceText(eventsBefore) + "\n" +
                        AccessibleTree::dump(tree.nodes(CONSOLE))));
    session->screenshot(step + "_2_refused");
    // Refused before anything was sent: no shutdown began.
    QVERIFY2(session->agent().events().size() == eventsBefore,
             qPrintable(eventsSinceText(eventsBefore)));
    QVERIFY(session->key("Return"));
    QVERIFY2(waitUntil([&] { return fieldText() == input; }, 20000), qPrintable(fieldText()));
    QVERIFY(clickShownControl(*session, tree, CONSOLE, QStringLiteral("push button"),
                              QStringLiteral("Cancel"), screen));
    QVERIFY(waitUntil([&] { return shownControl(tree, CONSOLE, "text", name, screen).isNull(); },
                      20000));
    QVERIFY2(session->agent().events().size() == eventsBefore,
             qPrintable(eventsSinceText(eventsBefore)));
}

bool tst_TypedValueSubmit::anyNodeNamed(const QString &name)
{
    const QList<AccessibleTree::Node> nodes = tree.nodes(CONSOLE);
    return std::any_of(nodes.cbegin(), nodes.cend(),
                       [&](const AccessibleTree::Node &node) { return node.name == name; });
}

QString tst_TypedValueSubmit::eventsSinceText(int first)
{
    QStringList logged;
    const QList<AgentFixture::Event> events = session->agent().events();
    for (int i = first; i < events.size(); ++i)
        logged << QStringLiteral("%1 %2").arg(events.at(i).id).arg(events.at(i).detail);
    return "events since: " + logged.join(QStringLiteral("; "));
}

QTEST_MAIN(tst_TypedValueSubmit)
#include "tst_typedvaluesubmit.moc"
