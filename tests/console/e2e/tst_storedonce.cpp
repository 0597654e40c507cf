// The real console on its own X display, logged on to the real agent with the
// UPS simulator: what the administrator confirms once is stored once. A daily
// schedule the agent finds taken, confirmed with the question's OK button, is
// one more entry of scheduler.ini and one more 1124 event; a new account with
// no password, confirmed with OK, is one account and no "already registered"
// message. A click on another account while a new one is edited leaves that
// account as it was: Submit adds the new one and the others stay byte for
// byte. What the console shows is read through the desktop's accessibility
// service.

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "ShownControl.h"

#include <QtTest>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString SCHEDULES = QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER");
const QString USER_ACCESS = QStringLiteral("SCREEN_ID_USER_ACCESS_RIGHTS_SETTING");
const QString ALREADY_REGISTERED = QStringLiteral("The login ID has already been registered.");
const QString NO_PASSWORD =
    QStringLiteral("The password has not been entered. Do you want to register it?");
const QRect CONTENTS(200, 0, 800, 730);

// Points of the schedule page, in main-window coordinates.
const QPoint SCHEDULE_REGISTER(919, 105);
const QPoint HOUR_FIELD(291, 570);
const QPoint MINUTE_FIELD(385, 570);
const QPoint SCHEDULE_SUBMIT(839, 687);

// Points of the user access page.
const QPoint ACCOUNT_NEW(919, 105);
const QPoint ACCOUNT_LOG(834, 105);
const QPoint LOGIN_FIELD(506, 402);
const QPoint PASS_FIELD(506, 433);
const QPoint CONFIRM_FIELD(506, 463);
const QPoint ACCOUNT_SUBMIT(839, 608);
// The third account's row of the list.
const QPoint ROW2(260, 192);

} // namespace

class tst_StoredOnce : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void overlappingScheduleConfirmedIsStoredOnce();
    void accountWithoutPasswordConfirmedIsAddedOnce();
    void otherRowClickedWhileEditingStaysAsItWas();

private:
    QStringList labels() { return tree.names(CONSOLE, QStringLiteral("label")); }
    // The schedules the agent keeps in its settings file, one "{...}" each.
    QStringList storedSchedules() const;
    int eventCount(int id) const;
    // The accounts file's blocks, one an account, by login ID.
    QMap<QString, QByteArray> storedAccounts() const;
    QStringList accountLog() const;
    // The console's message box, or an empty window when none shows.
    ConsoleSession::Window messageBox(int timeoutMs);
    // Clicks the shown object of that role and name inside `area` (screen
    // coordinates), once the console shows one.
    bool clickNode(const QString &role, const QString &name, const QRect &area);
    // The editor's stop time fields, stepped with their keys as a user may.
    bool setField(const QPoint &field, int minimum, int value);
    bool enterDailySchedule(const QTime &at);
    bool enterAccount(const QString &id, const QString &password);
    // The user access page, from a menu whose groups are all closed (the
    // fixture opens an entry by its row counted so).
    bool openUserAccess();

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
};

void tst_StoredOnce::initTestCase()
{
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    QVERIFY(session->agent().installShutdownStub());
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    // The console joins the accessibility bus once the first walk raised it.
    QVERIFY(waitUntil([&] { return !tree.nodes(CONSOLE).isEmpty(); }, 30000));
}

QStringList tst_StoredOnce::storedSchedules() const
{
    QFile ini(session->agent().iniDir() + "/scheduler.ini");
    QStringList found;
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text))
        return found;
    for (const QByteArray &line : ini.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.startsWith("SCHEDULE_DATA="))
            continue;
        static const QRegularExpression entry("\\{[^{}]*\\}");
        for (auto match = entry.globalMatch(text); match.hasNext();)
            found << match.next().captured();
    }
    return found;
}

int tst_StoredOnce::eventCount(int id) const
{
    return session->agent().eventIds().count(id);
}

QMap<QString, QByteArray> tst_StoredOnce::storedAccounts() const
{
    QFile ini(session->agent().iniDir() + "/UserAccessSetting.ini");
    QMap<QString, QByteArray> accounts;
    if (!ini.open(QIODevice::ReadOnly))
        return accounts;
    // One group of keys a slot; a slot without a login ID holds no account.
    const auto keep = [&](const QByteArray &keys) {
        for (const QByteArray &line : keys.split('\n')) {
            if (line.startsWith("USER_ID=") && !line.mid(8).trimmed().isEmpty())
                accounts.insert(QString::fromUtf8(line.mid(8).trimmed()), keys);
        }
    };
    QByteArray group;
    for (const QByteArray &line : ini.readAll().split('\n')) {
        if (line.startsWith('[')) {
            keep(group);
            group.clear();
        }
        group += line + '\n';
    }
    keep(group);
    return accounts;
}

QStringList tst_StoredOnce::accountLog() const
{
    QFile log(session->agent().findFile("userAccessLog.txt"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

ConsoleSession::Window tst_StoredOnce::messageBox(int timeoutMs)
{
    ConsoleSession::Window box;
    if (session->waitForMessageBox(timeoutMs).isEmpty())
        return box;
    for (const ConsoleSession::Window &window : session->visibleWindows()) {
        const QSize size = window.geometry.size();
        if (size != QSize(ConsoleSession::MAIN_WIDTH, ConsoleSession::MAIN_HEIGHT) &&
            size != QSize(ConsoleSession::LOGIN_WIDTH, ConsoleSession::LOGIN_HEIGHT) &&
            size.width() > 50)
            box = window;
    }
    return box;
}

bool tst_StoredOnce::clickNode(const QString &role, const QString &name, const QRect &area)
{
    return clickShownControl(*session, tree, CONSOLE, role, name, area);
}

bool tst_StoredOnce::setField(const QPoint &field, int minimum, int value)
{
    // The fields take no typing: the arrow keys step them, held at their
    // bounds, so first down to the smallest value and then up from it.
    return session->clickMain(field) && session->pressKey("Down", 100) &&
           session->pressKey("Up", value - minimum);
}

bool tst_StoredOnce::enterDailySchedule(const QTime &at)
{
    const QRect main = session->mainWindow().geometry;
    return session->regionChanges(CONTENTS,
                                  [&] { return session->clickMain(SCHEDULE_REGISTER); }) &&
           session->waitStill(CONTENTS) && clickNode("radio button", "Daily", main) &&
           setField(HOUR_FIELD, 0, at.hour()) && setField(MINUTE_FIELD, 0, at.minute()) &&
           session->waitStill(CONTENTS);
}

bool tst_StoredOnce::enterAccount(const QString &id, const QString &password)
{
    for (const auto &field : {qMakePair(LOGIN_FIELD, id), qMakePair(PASS_FIELD, password),
                              qMakePair(CONFIRM_FIELD, password)}) {
        if (!session->clickMain(field.first) || !session->key("ctrl+a") ||
            (!field.second.isEmpty() && !session->type(field.second)))
            return false;
    }
    return session->waitStill(CONTENTS);
}

bool tst_StoredOnce::openUserAccess()
{
    // The top entry closes every group.
    return session->openMenu(1) && session->waitStill(ConsoleSession::MENU) &&
           session->openPage(USER_ACCESS, CONTENTS);
}

// The console once asked twice for one OK: the overlapping entry was stored
// twice, 170 ms apart.
void tst_StoredOnce::overlappingScheduleConfirmedIsStoredOnce()
{
    QVERIFY2(session->openPage(SCHEDULES, CONTENTS), qPrintable(session->lastError()));
    // Half a day from now, so it never comes due while the test runs.
    const QTime now = QTime::currentTime();
    const QTime at((now.hour() + 12) % 24, now.minute());
    QVERIFY(enterDailySchedule(at));
    session->screenshot("01_daily_entered");
    QVERIFY(session->clickMain(SCHEDULE_SUBMIT));
    QVERIFY2(waitUntil([&] { return storedSchedules().size() == 1; }, 20000),
             qPrintable(session->consoleOutput().right(2000)));
    QVERIFY2(storedSchedules().first().contains(",0,1,"), qPrintable(storedSchedules().first()));
    QVERIFY(session->agent().waitForEvent(1124, 20000));
    QCOMPARE(eventCount(1124), 1);
    QVERIFY(session->waitStill(CONTENTS));

    // The same again: the agent finds it taken and the console asks.
    QVERIFY(enterDailySchedule(at));
    QVERIFY(session->clickMain(SCHEDULE_SUBMIT));
    const ConsoleSession::Window box = messageBox(30000);
    QVERIFY(!box.id.isEmpty());
    session->screenshot("02_overlap_question");
    QCOMPARE(storedSchedules().size(), 1);
    QVERIFY(clickNode("push button", "OK", box.geometry));
    QVERIFY2(waitUntil([&] { return storedSchedules().size() >= 2; }, 20000),
             qPrintable(storedSchedules().join('\n')));
    // A second answer would be sent at once; the page read again from the
    // agent comes after it.
    QVERIFY(waitUntil([&] { return messageBox(300).id.isEmpty(); }, 10000));
    QVERIFY(session->openPage("SCREEN_ID_SCHEDULE_SETTING", CONTENTS));
    QVERIFY(session->openPage(SCHEDULES, CONTENTS));
    session->screenshot("03_overlap_stored");
    QCOMPARE(storedSchedules().size(), 2);
    // The same schedule under the next number.
    QCOMPARE(storedSchedules().at(0).section(',', 1), storedSchedules().at(1).section(',', 1));
    QCOMPARE(eventCount(1124), 2);
}

// The console once sent the new account twice for one OK: the agent added it
// and refused the second, which the console showed as the only answer.
void tst_StoredOnce::accountWithoutPasswordConfirmedIsAddedOnce()
{
    QVERIFY2(openUserAccess(), qPrintable(session->lastError()));
    QVERIFY(session->clickMain(ACCOUNT_NEW));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(enterAccount("alice", QString()));
    session->screenshot("10_account_without_password");
    QVERIFY(session->clickMain(ACCOUNT_SUBMIT));
    const ConsoleSession::Window box = messageBox(30000);
    QVERIFY(!box.id.isEmpty());
    QString why;
    QVERIFY2(
        waitForLabel(tree, *session, CONSOLE, NO_PASSWORD, "11_no_password_not_asked", &why, 10000),
        qPrintable(why));
    session->screenshot("11_no_password_question");
    QVERIFY(!storedAccounts().contains("alice"));
    QVERIFY(clickNode("push button", "OK", box.geometry));
    QVERIFY2(waitUntil([&] { return storedAccounts().contains("alice"); }, 20000),
             qPrintable(session->consoleOutput().right(2000)));
    // The access log read from the agent comes after any second request.
    QVERIFY(waitUntil([&] { return messageBox(300).id.isEmpty(); }, 10000));
    QVERIFY(session->regionChanges(CONTENTS, [&] { return session->clickMain(ACCOUNT_LOG); }));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("12_account_added_once");
    QVERIFY2(messageBox(300).id.isEmpty(), qPrintable(labels().join('|')));
    QVERIFY(!labels().contains(ALREADY_REGISTERED));
    QCOMPARE(storedAccounts().keys(), (QStringList{"Admin", "alice"}));
    QCOMPARE(accountLog().filter("[alice]").size(), 1);
}

// While a new account is edited the list takes no clicks: the one clicked
// is not what Submit writes.
void tst_StoredOnce::otherRowClickedWhileEditingStaysAsItWas()
{
    QVERIFY2(openUserAccess(), qPrintable(session->lastError()));
    QVERIFY(session->clickMain(ACCOUNT_NEW));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(enterAccount("bob", "bobpw"));
    QVERIFY(session->clickMain(ACCOUNT_SUBMIT));
    QVERIFY(waitUntil([&] { return storedAccounts().contains("bob"); }, 20000));
    QVERIFY(session->waitStill(CONTENTS));
    const QMap<QString, QByteArray> before = storedAccounts();
    QCOMPARE(before.keys(), (QStringList{"Admin", "alice", "bob"}));
    session->screenshot("19_three_accounts");

    QVERIFY(session->clickMain(ACCOUNT_NEW));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(session->clickMain(ROW2));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("20_other_row_clicked");
    QVERIFY(enterAccount("carol", "carolpw"));
    session->screenshot("21_new_account_entered");
    QVERIFY(session->clickMain(ACCOUNT_SUBMIT));
    QVERIFY2(waitUntil([&] { return storedAccounts().contains("carol"); }, 20000),
             qPrintable(QStringList(storedAccounts().keys()).join(',')));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("22_new_account_added");
    const QMap<QString, QByteArray> after = storedAccounts();
    QVERIFY2(after.keys() == (QStringList{"Admin", "alice", "bob", "carol"}),
             qPrintable(QStringList(after.keys()).join(',')));
    for (const QString &id : before.keys())
        QVERIFY2(after.value(id) == before.value(id), qPrintable(id));
}

QTEST_MAIN(tst_StoredOnce)
#include "tst_storedonce.moc"
