// The real console on its own X display, logged on to the real agent with the
// UPS simulator: the administrator adds a read-only and a custom account on
// the user access rights screen; the read-only account then sees every
// changing control of the settings pages greyed out, control by control, and
// the accessibility tree reports those controls disabled, as drawn, and the
// agent refuses a write it sends anyway; the custom account's menu offers,
// entry by entry, only the top page and its one screen; the built-in
// administrator keeps its id and level and cannot be deleted; the access log
// lists the account changes, and only those: a password pair half entered is
// refused, naming the empty field, and changes nothing. Screenshots of the screen in
// English, Japanese and Chinese under artefacts/.

#include "AccessibleTree.h"
#include "ConsoleRecordExchange.h"
#include "ConsoleSession.h"
#include "ControlInk.h"
#include "RecordMetaTypes.h"
#include "ShownControl.h"

#include <QLocalSocket>
#include <QtTest>

#include <algorithm>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString SCREEN = QStringLiteral("SCREEN_ID_USER_ACCESS_RIGHTS_SETTING");
const QString SHUTDOWN = QStringLiteral("SCREEN_ID_SHUTDOWN_PARAMETER_SETTING");
const QString UPS_SETTING = QStringLiteral("SCREEN_ID_UPS_SETTING");
// What the simulated UPS does not offer on the UPS setting page: a choice of
// its voltage and sensitivity.
const QStringList UPS_SETTING_LACKS = {"combo box:Sensitivity", "combo box:Voltage(V)",
                                       "push button:Cancel#2", "push button:Submit#2"};

// The settings pages a read-only account may look at but not change, and the
// controls that stay usable there because they only choose what is shown.
struct SettingsPage
{
    const char *screenId;
    const char *shot;
    QStringList usable;
};

// The UPS selection tiles only choose which UPS the page shows; they are named
// by their UPS, so they are told by role.
const QString UPS_TILE = QStringLiteral("radio button:");

bool usableOnPurpose(const QStringList &usable, const QString &control)
{
    const QString name = control.section(QLatin1Char('#'), 0, 0);
    return usable.contains(name) || (usable.contains(UPS_TILE) && name.startsWith(UPS_TILE));
}
// In the menu's order from the bottom up: a click on a heading opens its group
// and closes the others, which moves only the headings below it.
const SettingsPage SETTINGS_PAGES[] = {
    {"SCREEN_ID_ADMINISTRATOR_INFO", "06_read_only_administrator", {}},
    {"SCREEN_ID_SYNCHRONIZATION_SETTING", "06a_read_only_synchronisation", {UPS_TILE}},
    {"SCREEN_ID_COMMUNICATION_SETTINGS", "06b_read_only_communication", {}},
    {"SCREEN_ID_UPS_SETTING", "06c_read_only_ups_setting", {UPS_TILE}},
    {"SCREEN_ID_UPS_STARTUP_SETTING", "06d_read_only_ups_startup", {UPS_TILE}},
    {"SCREEN_ID_SCHEDULE_SETTING", "06e_read_only_schedule_setting", {}},
    {"SCREEN_ID_SCRIPT_SETTING", "06f_read_only_script", {}},
    {"SCREEN_ID_OPTION_SETTING", "06g_read_only_shutdown_options", {}},
    {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING", "07_read_only_shutdown_parameters", {}},
};

// The groups of the full menu by row, with the right of each entry in
// order; the user access entry is for the built-in administrator only. The
// help group's last entry lies below the window and is left out.
struct MenuGroup
{
    int row;
    QStringList rights;
};

// From the bottom up, as the settings pages.
const MenuGroup FULL_MENU[] = {
    {10, {"UA_VER", "UA_ONL", "UA_SYS", "UA_ADM", "UA_PRO"}},
    {8, {"UA_UPS_SET", "UA_COM_SET", "UA_MAN", "UA_COM", "UA_USE_ACC", "UA_SYN"}},
    {7, {"UA_UPS_STA"}},
    {6, {"UA_ACT"}},
    {5, {"UA_EVE", "UA_DAT"}},
    {4, {"UA_SCH_REG", "UA_SCH_SET"}},
    {3, {"UA_SCR"}},
    {2, {"UA_STD", "UA_STD_OPT"}},
};

// A menu entry of row `row`, in main-window coordinates.
QRect menuRow(int row)
{
    return QRect(0, 36 + row * 40, 200, 40);
}

// Whether a menu entry is drawn in the menu's blue (an entry it offers)
// rather than in its grey.
bool offered(const QImage &entry)
{
    int blue = 0;
    for (int y = 0; y < entry.height(); ++y)
        for (int x = 0; x < entry.width(); ++x) {
            const QColor pixel = entry.pixelColor(x, y);
            if (pixel.red() < 60 && pixel.green() < 130 && pixel.blue() > 150)
                ++blue;
        }
    return blue > 20;
}

// A control of a page: how it is drawn and what the accessibility tree says
// of it.
struct Control
{
    QImage picture;
    bool enabled = false;
    bool editable = false;
};

// Points of the screen in main-window coordinates.
const QRect CONTENTS(200, 0, 800, 730);
const QRect MENU(0, 40, 200, 660);
const QPoint REGISTER(919, 105);
const QPoint LOG(834, 105);
const QPoint LOGIN_FIELD(506, 402);
const QPoint PASS_FIELD(506, 433);
const QPoint CONFIRM_FIELD(506, 463);
const QPoint READ_ONLY(433, 526);
const QPoint CUSTOM(433, 557);
const QPoint FIRST_RIGHT(602, 409); // Shutdown Parameter Setting
const QPoint SUBMIT(839, 608);
const QPoint ROW0(260, 154);
const QPoint ROW0_MODIFY(435, 154);
const QPoint ROW0_DELETE(475, 154);

} // namespace

class tst_UserAccessScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void administratorAddsAccounts();
    void halfEnteredPasswordIsRefused_data();
    void halfEnteredPasswordIsRefused();
    void builtInAdministratorStays();
    void readOnlyAccountSeesNoChangingControl_data();
    void readOnlyAccountSeesNoChangingControl();
    void readOnlyWriteIsRefused();
    void customAccountSeesItsScreen();
    void accessLogListsTheAdditions();
    void accountsChangedWithoutAMouse();
    void screenInEveryLanguage_data();
    void screenInEveryLanguage();
    void cleanup();

private:
    bool waitStill(const QRect &rect = CONTENTS) { return session->waitStill(rect); }
    QImage area(const QRect &rect) { return session->area(rect); }
    // The controls a page shows, each as "role:name" (numbered when a name
    // repeats) with its picture; empty when the page did not show.
    QMap<QString, Control> pageControls(const QString &screenId);
    QString accounts() const
    {
        QFile ini(session->agent().iniDir() + "/UserAccessSetting.ini");
        return ini.open(QIODevice::ReadOnly) ? QString::fromUtf8(ini.readAll()) : QString();
    }
    bool addAccount(const QString &id, const QString &password, const QPoint &kind,
                    const QString &shot);
    // The agent's console socket, logged on as `id`; null when refused.
    std::unique_ptr<QLocalSocket> directLogon(const QString &id, const QString &password);

    std::unique_ptr<ConsoleSession> session;
    AccessibleTree tree;
    ConsoleRecordExchange records;
    QMap<QString, QMap<QString, Control>> adminControls;
    QImage adminMenu;
};

void tst_UserAccessScreens::initTestCase()
{
    registerRecordMetaTypes();
    records.init();
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    qputenv("VYX_ROOT", session->agent().root().toLocal8Bit());
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

QMap<QString, Control> tst_UserAccessScreens::pageControls(const QString &screenId)
{
    QMap<QString, Control> controls;
    if (!session->openScreen(screenId) || !waitStill())
        return controls;
    const QRect contents = CONTENTS.translated(session->mainWindow().geometry.topLeft());
    QList<AccessibleTree::Node> shown;
    // The console joins the accessibility bus only once it is first read.
    waitUntil(
        [&] {
            shown.clear();
            for (const AccessibleTree::Node &node : tree.nodes(CONSOLE)) {
                if (AccessibleTree::isControl(node.role) && node.showing &&
                    contents.contains(node.extents))
                    shown << node;
            }
            return !shown.isEmpty();
        },
        20000);
    const QImage screen = session->grab();
    for (const AccessibleTree::Node &node : qAsConst(shown)) {
        QString key = node.role + QLatin1Char(':') + node.name;
        for (int n = 2; controls.contains(key); ++n)
            key = node.role + QLatin1Char(':') + node.name + QLatin1Char('#') + QString::number(n);
        controls.insert(key, Control{screen.copy(node.extents), node.enabled, node.editable});
    }
    return controls;
}

bool tst_UserAccessScreens::addAccount(const QString &id, const QString &password,
                                       const QPoint &kind, const QString &shot)
{
    const auto failed = [&](const char *step) {
        qWarning().noquote() << id << step
                             << "; the screen:" << session->screenshot(shot + "_failed");
        return false;
    };
    if (!session->clickMain(REGISTER) || !waitStill())
        return failed("the form did not open");
    for (const auto &field : {qMakePair(LOGIN_FIELD, id), qMakePair(PASS_FIELD, password),
                              qMakePair(CONFIRM_FIELD, password)}) {
        if (!session->clickMain(field.first) || !session->type(field.second))
            return failed("a field was not typed in");
    }
    // The rights list takes clicks once the custom kind shows chosen.
    if (!session->clickMain(kind) || !waitStill())
        return failed("the kind did not show chosen");
    if (kind == CUSTOM && !session->clickMain(FIRST_RIGHT))
        return failed("the right was not clicked");
    waitStill();
    session->screenshot(shot);
    if (!session->clickMain(SUBMIT))
        return false;
    if (!waitUntil([&] { return accounts().contains("USER_ID=" + id); }, 20000)) {
        const QList<AccessibleTree::Node> nodes = tree.nodes(CONSOLE);
        qWarning().noquote() << id << "not stored; the box shown:" << session->waitForMessageBox(0)
                             << ";" << namesRead(tree, nodes, QStringLiteral("label"))
                             << "; the screen:" << session->screenshot(shot + "_not_stored");
        return false;
    }
    return waitStill();
}

std::unique_ptr<QLocalSocket> tst_UserAccessScreens::directLogon(const QString &id,
                                                                 const QString &password)
{
    auto socket = std::make_unique<QLocalSocket>();
    if (!ConsoleRecordExchange::connectLink(socket.get()))
        return nullptr;
    const QList<ExternalCommunicationDataClass> reply =
        records.logOnReply(socket.get(), id, password);
    if (reply.size() != 1 || reply.first().getCommuError() != 0 ||
        reply.first().commandClassMap().value("LOGIN_AGENT").result.toInt() != 0)
        return nullptr;
    return socket;
}

void tst_UserAccessScreens::administratorAddsAccounts()
{
    QVERIFY2(session->openScreen(SCREEN), qPrintable(session->lastError()));
    QVERIFY(waitStill());
    session->screenshot("01_account_list");
    QVERIFY(addAccount("viewer", "viewpw", READ_ONLY, "02_new_read_only_account"));
    QVERIFY(addAccount("shutdowner", "shutpw", CUSTOM, "03_new_custom_account"));
    session->screenshot("04_three_accounts");
    const QString stored = accounts();
    QVERIFY(stored.contains("CUSTOM_AUTHORITY_LIST=UA_STD\n") ||
            stored.contains("CUSTOM_AUTHORITY_LIST=UA_STD\r"));
    QVERIFY2(!stored.contains("viewpw") &&
                 !stored.contains(ConsoleRecordExchange::passwordHash("viewpw")),
             "stored as typed");
}

// The Delete button of the built-in administrator stays disabled, its edit
// form offers only the password; the agent refuses what a console might send.
void tst_UserAccessScreens::halfEnteredPasswordIsRefused_data()
{
    QTest::addColumn<QPoint>("typedInto");
    QTest::addColumn<QString>("message");
    QTest::newRow("confirmation empty")
        << PASS_FIELD << QStringLiteral("\"Password Confirmation Input\" has not been entered.");
    QTest::newRow("password empty")
        << CONFIRM_FIELD << QStringLiteral("\"Password\" has not been entered.");
}

void tst_UserAccessScreens::halfEnteredPasswordIsRefused()
{
    QFETCH(QPoint, typedInto);
    QFETCH(QString, message);
    const QString before = accounts();
    QVERIFY(session->openPage(SCREEN, CONTENTS));
    QVERIFY(session->clickMain(ROW0));
    QVERIFY(waitStill());
    // The selected row's Modify, the one a screen reader finds enabled.
    QRect modify;
    QVERIFY(waitUntil(
        [&] {
            for (const AccessibleTree::Node &node : tree.nodes(CONSOLE)) {
                if (node.role == QLatin1String("push button") && node.name == "Modify" &&
                    node.enabled && node.showing && !node.extents.isEmpty())
                    modify = node.extents;
            }
            return !modify.isNull();
        },
        20000));
    QVERIFY(session->click(modify.center()));
    QVERIFY(waitUntil(
        [&] {
            return !shownControl(tree, CONSOLE, "push button", "Cancel",
                                 session->mainWindow().geometry)
                        .isNull();
        },
        20000));
    QVERIFY(waitStill());
    QVERIFY(session->clickMain(typedInto) && session->type(QStringLiteral("n3wpass")));
    QVERIFY(waitStill());
    session->screenshot(
        QString("04a_half_entered_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(session->clickMain(SUBMIT));
    QVERIFY(!session->waitForMessageBox().isEmpty());
    QVERIFY2(waitUntil([&] { return tree.names(CONSOLE, "label").contains(message); }, 10000),
             qPrintable(tree.names(CONSOLE, "label").join('|')));
    session->screenshot(
        QString("04a_half_entered_password_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(session->closeMessageBox());
    QVERIFY(clickShownControl(*session, tree, CONSOLE, "push button", "Cancel",
                              session->mainWindow().geometry));
    QVERIFY(waitStill());
    // Nothing was sent: the accounts are as they were, and the access log
    // (read by the last test) holds no change.
    QCOMPARE(accounts(), before);
}

void tst_UserAccessScreens::builtInAdministratorStays()
{
    QVERIFY(session->openPage(SCREEN, CONTENTS));
    QVERIFY(session->clickMain(ROW0));
    QVERIFY(waitStill());
    QVERIFY(session->clickMain(ROW0_DELETE));
    QVERIFY(waitStill());
    QVERIFY(accounts().contains("USER_ID=Admin"));
    QVERIFY(session->clickMain(ROW0_MODIFY));
    QVERIFY(waitStill());
    session->screenshot("05_built_in_administrator_edit");
    // Two of the administrator's pages, to compare the read-only account's
    // with, from a menu whose groups are all closed: there the controls are
    // not drawn greyed, but for those this UPS lacks.
    QVERIFY(session->openMenu(1) && waitStill(MENU));
    for (const QString &screenId : {UPS_SETTING, SHUTDOWN}) {
        adminControls[screenId] = pageControls(screenId);
        QStringList greyed;
        QStringList reportedDisabled;
        QStringList typable;
        QStringList reportedEditable;
        for (auto control = adminControls[screenId].constBegin();
             control != adminControls[screenId].constEnd(); ++control) {
            if (ControlInk::of(control.value().picture).drawnGreyed())
                greyed << control.key();
            if (!control.value().enabled)
                reportedDisabled << control.key();
            if (control.key().startsWith(QLatin1String("text:")) && control.value().enabled)
                typable << control.key();
            if (control.value().editable)
                reportedEditable << control.key();
        }
        QVERIFY2(!adminControls[screenId].isEmpty(), qPrintable(screenId));
        QCOMPARE(greyed, screenId == SHUTDOWN ? QStringList() : UPS_SETTING_LACKS);
        // A screen reader is told what the picture shows.
        QCOMPARE(reportedDisabled, greyed);
        // The shutdown parameters are typed in, and read as fields to type
        // into; the UPS setting's date fields, which only the calendar
        // fills, do not.
        if (screenId == SHUTDOWN)
            QVERIFY2(!reportedEditable.isEmpty(), qPrintable(typable.join(QLatin1String(", "))));
        for (const QString &field : qAsConst(reportedEditable))
            QVERIFY2(typable.contains(field), qPrintable(field));
    }
    adminMenu = area(MENU);

    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
    std::unique_ptr<QLocalSocket> link = directLogon("Admin", "admin");
    QVERIFY(link);
    const auto result = [&](const QString &dataId, const char *command, const QVariantMap &items) {
        const QList<ExternalCommunicationDataClass> reply =
            records.exchange(link.get(), dataId, items);
        return reply.size() == 1 ? reply.first().commandClassMap().value(command).result.toInt()
                                 : -99;
    };
    // Deleting it (the last full-access account once the others are not).
    QCOMPARE(result("DATA_ID_DELETE_USER_ACCESS_RIGHTS", "DELETE_USER_PERMISSION_INFO",
                    {{"ITEM_USER_ACCESS_DELETE", 0}}),
             -1);
    // Making it read-only, or renaming it.
    for (const auto &change : {qMakePair(QString("Admin"), 1), qMakePair(QString("Boss"), 0)}) {
        QCOMPARE(result("DATA_ID_SET_USER_ACCESS_RIGHTS_INFO", "SET_USER_PERMISSION_INFO",
                        {{"ITEM_USER_ACCESS_LIST_ID_SET", 0},
                         {"ITEM_USER_ACCESS_LOGIN_ID_SET", change.first},
                         {"ITEM_USER_ACCESS_PASSWORD_SET", ""},
                         {"ITEM_USER_ACCESS_PREMISSION_SET", change.second},
                         {"ITEM_USER_ACCESS_USER_AUTH_SET", ""}}),
                 -1);
    }
    // A second account named like the first.
    QCOMPARE(result("DATA_ID_SET_USER_ACCESS_RIGHTS_INFO", "SET_USER_PERMISSION_INFO",
                    {{"ITEM_USER_ACCESS_LIST_ID_SET", -1},
                     {"ITEM_USER_ACCESS_LOGIN_ID_SET", "viewer"},
                     {"ITEM_USER_ACCESS_PASSWORD_SET", "x"},
                     {"ITEM_USER_ACCESS_PREMISSION_SET", 0},
                     {"ITEM_USER_ACCESS_USER_AUTH_SET", ""}}),
             -1);
    records.exchange(link.get(), "DATA_ID_LOGOUT");
    link.reset();
    QVERIFY(accounts().contains("USER_ID=Admin"));
    QCOMPARE(accounts().count("USER_ID=viewer"), 1);
}

void tst_UserAccessScreens::readOnlyAccountSeesNoChangingControl_data()
{
    QTest::addColumn<QString>("screenId");
    QTest::addColumn<QString>("shot");
    QTest::addColumn<QStringList>("usable");
    for (const SettingsPage &page : SETTINGS_PAGES)
        QTest::newRow(page.screenId) << page.screenId << page.shot << page.usable;
}

// Control by control: every field, box and button that changes a setting is
// drawn greyed out for the read-only account, and a screen reader hears it
// is disabled and that its fields take no typing.
void tst_UserAccessScreens::readOnlyAccountSeesNoChangingControl()
{
    QFETCH(QString, screenId);
    QFETCH(QString, shot);
    QFETCH(QStringList, usable);
    if (screenId == QLatin1String(SETTINGS_PAGES[0].screenId))
        QVERIFY2(session->logOn("viewer", "viewpw"), qPrintable(session->lastError()));
    const QMap<QString, Control> readOnly = pageControls(screenId);
    session->screenshot(shot);
    QVERIFY(!readOnly.isEmpty());
    if (adminControls.contains(screenId))
        QCOMPARE(readOnly.keys(), adminControls.value(screenId).keys());
    QStringList usableControls;
    QStringList reportedWrongly;
    for (auto control = readOnly.constBegin(); control != readOnly.constEnd(); ++control) {
        const bool onPurpose = usableOnPurpose(usable, control.key());
        if (!onPurpose && !ControlInk::of(control.value().picture).drawnGreyed())
            usableControls << control.key();
        if (control.value().enabled != onPurpose || (!onPurpose && control.value().editable))
            reportedWrongly << control.key() +
                                   (control.value().enabled ? QStringLiteral(" (enabled)")
                                                            : QStringLiteral(" (disabled)")) +
                                   (control.value().editable ? QStringLiteral(" (editable)")
                                                             : QString());
    }
    QVERIFY2(usableControls.isEmpty(), qPrintable(usableControls.join(QLatin1String(", "))));
    QVERIFY2(reportedWrongly.isEmpty(), qPrintable(reportedWrongly.join(QLatin1String(", "))));
    // Opening a page sends no write of its own, which the agent would refuse
    // with a message.
    for (const ConsoleSession::Window &window : session->visibleWindows())
        QVERIFY2(window.geometry.width() <= 50 ||
                     window.geometry.size() ==
                         QSize(ConsoleSession::MAIN_WIDTH, ConsoleSession::MAIN_HEIGHT),
                 qPrintable(window.name));
}

// A write sent anyway is refused by the agent, which stores nothing.
void tst_UserAccessScreens::readOnlyWriteIsRefused()
{
    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
    std::unique_ptr<QLocalSocket> link = directLogon("viewer", "viewpw");
    QVERIFY(link);
    const QList<ExternalCommunicationDataClass> reply =
        records.exchange(link.get(), "DATA_ID_SET_USER_ACCESS_RIGHTS_INFO",
                         {{"ITEM_USER_ACCESS_LIST_ID_SET", -1},
                          {"ITEM_USER_ACCESS_LOGIN_ID_SET", "intruder"},
                          {"ITEM_USER_ACCESS_PASSWORD_SET", "x"},
                          {"ITEM_USER_ACCESS_PREMISSION_SET", 0},
                          {"ITEM_USER_ACCESS_USER_AUTH_SET", ""}});
    QCOMPARE(reply.size(), 1);
    QVERIFY(reply.first().getCommuError() != 0 ||
            reply.first().commandClassMap().value("SET_USER_PERMISSION_INFO").result.toInt() < 0);
    records.exchange(link.get(), "DATA_ID_LOGOUT");
    link.reset();
    QVERIFY(!accounts().contains("intruder"));
}

// Entry by entry, its menu offers the top page, the group headings and its
// one screen, and greys every other entry; a click on a greyed entry leaves
// the page as it is.
void tst_UserAccessScreens::customAccountSeesItsScreen()
{
    QVERIFY2(session->logOn("shutdowner", "shutpw"), qPrintable(session->lastError()));
    QVERIFY(session->openPage(SHUTDOWN, CONTENTS));
    session->screenshot("08_custom_account_menu");
    QVERIFY(area(MENU) != adminMenu);
    const QImage shown = area(CONTENTS);
    // The script group's one entry, greyed, under the open shutdown group.
    QVERIFY(session->openMenu(5) && waitStill(MENU));
    QVERIFY(session->openMenu(6) && waitStill());
    QCOMPARE(area(CONTENTS), shown);

    // The top entry closes every group. A busy console takes a click a
    // while after it was made: each group is read once it shows open.
    QVERIFY2(session->closeMenuGroups(), qPrintable(session->lastError()));

    QStringList wrong;
    for (const MenuGroup &group : FULL_MENU) {
        QVERIFY2(session->openMenuGroup(group.row), qPrintable(session->lastError()));
        QVERIFY2(offered(area(menuRow(group.row))),
                 qPrintable(session->screenshot("08c_heading_not_offered")));
        for (int entry = 0; entry < group.rights.size(); ++entry) {
            const bool expected = group.rights.at(entry) == QLatin1String("UA_STD");
            if (offered(area(menuRow(group.row + 1 + entry))) != expected)
                wrong << group.rights.at(entry);
        }
    }
    session->screenshot("08b_custom_account_shutdown_group");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String(", "))));
    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
}

// The log holds the account changes; the logons of this test add nothing.
void tst_UserAccessScreens::accessLogListsTheAdditions()
{
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(session->openPage(SCREEN, CONTENTS));
    QVERIFY(session->clickMain(LOG));
    QVERIFY(waitStill());
    session->screenshot("09_access_log");
    // A screen reader reads both tables, cell by cell.
    QList<AccessibleTree::Node> shown;
    const auto hasCell = [&](const QString &text) {
        return std::any_of(shown.cbegin(), shown.cend(), [&](const AccessibleTree::Node &node) {
            return node.role == QLatin1String("cell") && node.name == text;
        });
    };
    const auto hasTable = [&](const QString &name) {
        return std::any_of(shown.cbegin(), shown.cend(), [&](const AccessibleTree::Node &node) {
            return node.role == QLatin1String("table") && node.name == name;
        });
    };
    const bool read = waitUntil(
        [&] {
            shown = tree.nodes(CONSOLE);
            return hasTable("Log") && hasTable("Registered User") &&
                   hasCell("Add Account[viewer]") && hasCell("Add Account[shutdowner]") &&
                   hasCell("Admin") && hasCell("Full Access");
        },
        20000);
    QStringList tables;
    for (const AccessibleTree::Node &node : qAsConst(shown)) {
        if (node.role == QLatin1String("table") || node.role == QLatin1String("cell"))
            tables << node.role + QStringLiteral(": ") + node.name;
    }
    QVERIFY2(read, qPrintable(tables.join(QLatin1Char('\n'))));
    QFile log(session->agent().findFile("userAccessLog.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).endsWith(",0,\"[viewer]\"}") &&
                 lines.at(1).endsWith(",0,\"[shutdowner]\"}"),
             qPrintable(lines.join('\n')));
}

// A screen reader user, keys and the tree only: an account's row chosen with
// its press and its Modify submitted with a new password logs on with it;
// another row chosen and deleted is gone from the agent's accounts.
void tst_UserAccessScreens::accountsChangedWithoutAMouse()
{
    // The page afresh, not as the test before left it (its log shown).
    QVERIFY2(session->openPage(QStringLiteral("SCREEN_ID_TOP"), CONTENTS) &&
                 session->openPage(SCREEN, CONTENTS),
             qPrintable(session->lastError()));
    QString why;
    const QString button = QStringLiteral("push button");
    const QString press = QStringLiteral("Press");
    const QString text = QStringLiteral("text");
    const QString password = QStringLiteral("Password");
    const QString confirmation = QStringLiteral("Password Confirmation Input");
    QVERIFY2(chooseRow(tree, *session, CONSOLE, QStringLiteral("viewer"), &why), qPrintable(why));
    QVERIFY2(actUntil(
                 tree, *session, CONSOLE, button, QStringLiteral("Modify"), press,
                 [&] { return tree.find(CONSOLE, text, password).enabled; }, &why),
             qPrintable(why));
    for (const QString &field : {password, confirmation}) {
        QVERIFY2(focusField(tree, *session, CONSOLE, text, field, &why), qPrintable(why));
        QVERIFY(session->type(QStringLiteral("newviewpw")));
    }
    QVERIFY(waitStill());
    session->screenshot("12_password_typed_by_keys");
    const QString before = accounts();
    QVERIFY2(actUntil(
                 tree, *session, CONSOLE, button, QStringLiteral("Submit"), press,
                 [&] { return accounts() != before; }, &why),
             qPrintable(why + accounts()));
    QVERIFY(waitStill());
    session->screenshot("12_modified_by_keys");

    QVERIFY2(chooseRow(tree, *session, CONSOLE, QStringLiteral("shutdowner"), &why),
             qPrintable(why));
    QVERIFY2(actUntil(
                 tree, *session, CONSOLE, button, QStringLiteral("Delete"), press,
                 [&] { return !accounts().contains("USER_ID=shutdowner"); }, &why),
             qPrintable(why + accounts()));
    QVERIFY(accounts().contains("USER_ID=viewer"));
    QVERIFY(waitStill());
    session->screenshot("13_deleted_by_keys");
    // The account logs on with the password typed.
    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
    std::unique_ptr<QLocalSocket> link = directLogon("viewer", "newviewpw");
    QVERIFY(link);
    records.exchange(link.get(), "DATA_ID_LOGOUT");
    link.reset();
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

void tst_UserAccessScreens::screenInEveryLanguage_data()
{
    ConsoleSession::addLanguageRows();
}

void tst_UserAccessScreens::screenInEveryLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    if (!locale.isEmpty())
        QVERIFY2(session->restartConsole(locale), qPrintable(session->lastError()));
    QVERIFY(session->openPage(SCREEN, CONTENTS));
    QVERIFY(session->clickMain(REGISTER));
    QVERIFY(session->clickMain(CUSTOM));
    QVERIFY(waitStill());
    session->screenshot("10_edit_form_" + tag);
    QVERIFY(session->clickMain(LOG));
    QVERIFY(waitStill());
    session->screenshot("11_access_log_" + tag);
}

void tst_UserAccessScreens::cleanup()
{
    // A box a failed step left open would fail every later one.
    if (QTest::currentTestFailed())
        session->closeMessageBoxes();
}

QTEST_MAIN(tst_UserAccessScreens)
#include "tst_useraccessscreens.moc"
