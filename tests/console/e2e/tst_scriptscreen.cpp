// The real console on its own X display, logged on to the real agent: a
// shutdown script made on the script page (ssh to a private sshd on
// 127.0.0.1 with its test user and password, a dialogue file the agent
// offers) is stored by the agent, its Test button runs it against the sshd
// and the page shows success, the credentials are nowhere in the clear
// under the data root, in the logs or on the page, and the priority swap
// changes the order the agent stores. The Test's result reads "Testing..."
// and then "success", or the ssh client's error, each on a line of its own.
// The list and the editor are kept as screenshots in English, Japanese and
// Chinese.

#include "AccessibleTree.h"
#include "CommonDirUtils.h"
#include "ConsoleSession.h"
#include "CryptCodec.h"
#include "LocalIpcNames.h"
#include "ScriptSettingFileAccess.h"
#include "ShownControl.h"
#include "SshServer.h"

#include <QDirIterator>
#include <QtTest>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QString SCREEN = QStringLiteral("SCREEN_ID_SCRIPT_SETTING");

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(bytes);
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

// Points of the page, in main-window coordinates.
const QPoint NEW_BUTTON(919, 105);
const QPoint UP_BUTTON(859, 105);
const QPoint ROW_0(300, 157);
const QPoint ROW_1(300, 177);
const int MODIFY_X = 775;
const QPoint NAME(658, 408);
const QPoint ADDRESS(832, 435);
const QPoint USER(487, 528);
const QPoint PASSWORD(487, 555);
const QPoint TEST(453, 651);
const QPoint SUBMIT(839, 702);
const QPoint CANCEL(929, 702);
const QRect CONTENTS(200, 0, 800, 700);

// The entries of the open pop-up list, as a screen reader finds them: the
// menu entries under a pop-up menu.
QList<AccessibleTree::Node> openListEntries(const QList<AccessibleTree::Node> &nodes)
{
    QList<AccessibleTree::Node> entries;
    int listDepth = -1;
    for (const AccessibleTree::Node &node : nodes) {
        if (listDepth >= 0 && node.depth <= listDepth)
            listDepth = -1;
        if (node.role == QLatin1String("popup menu"))
            listDepth = node.depth;
        else if (listDepth >= 0 && node.role == QLatin1String("menu item"))
            entries << node;
    }
    return entries;
}

QStringList storedOrder()
{
    QStringList names;
    for (const ScriptSetting &setting : ScriptSettingFileAccess().readPrioritySortedList())
        names << setting.getScriptName();
    return names;
}

} // namespace

class tst_ScriptScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scriptMadeOnThePageIsStoredAndTested();
    void failedTestShowsEachPartOnALine();
    void localFailureShowsItsConclusion();
    void credentialsAreNowhereInTheClear();
    void swapChangesTheStoredOrder();
    void comboListsAreInTheTree_data();
    void comboListsAreInTheTree();
    void rowsChosenWithoutAMouse();
    void pagesInEveryLanguage_data();
    void pagesInEveryLanguage();
    void cleanup();

private:
    bool openPage() { return session->openPage(SCREEN, CONTENTS); }
    bool typeAt(const QPoint &field, const QString &text);
    QStringList texts() { return tree.texts(CONSOLE); }
    // The Test's result area as a screen reader finds it, by its label.
    AccessibleTree::Node result();
    // Paragraphs come as U+2029 from a text document.
    QStringList resultLines()
    {
        return result().text.replace(QChar(0x2029), QLatin1Char('\n')).split(QLatin1Char('\n'));
    }
    // Whether the result's last character, the end of its conclusion, is
    // drawn inside the result area: in view, not scrolled away below it.
    bool conclusionInView()
    {
        const AccessibleTree::Node shown = result();
        return !shown.lastCharacter.isNull() &&
               shown.extents.contains(shown.lastCharacter.center());
    }
    QString whereConclusion()
    {
        const AccessibleTree::Node shown = result();
        return QStringLiteral("area %1,%2 %3x%4, last character at %5,%6")
            .arg(shown.extents.x())
            .arg(shown.extents.y())
            .arg(shown.extents.width())
            .arg(shown.extents.height())
            .arg(shown.lastCharacter.center().x())
            .arg(shown.lastCharacter.center().y());
    }
    // The text fields and what they hold, for failure messages.
    QString fields();
    // The editor's script name field, by its label.
    AccessibleTree::Node nameField()
    {
        return tree.find(CONSOLE, QStringLiteral("text"), QStringLiteral("Script Name"));
    }

    bool runTest(const std::function<bool(const QStringList &)> &ended);

    SshServer server;
    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
    QString done;
};

void tst_ScriptScreen::initTestCase()
{
    const QString why = server.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    QVERIFY(agent.writeSettings("ScriptExecutionController.ini", "TERMINAL_PROGRAM_PARAM",
                                {{"SSH_PATH", server.clientWrapper()}}));
    QVERIFY(QDir().mkpath(MAC_INST_DIR()));
    QVERIFY(QFile::copy(QStringLiteral(PASSWICK), MAC_INST_DIR() + "Passwick"));
    done = server.userDir() + "/done";
    const QString scripts = QString::fromStdString(CommonDirUtils::instance()->getScriptDir());
    QVERIFY(QDir().mkpath(scripts));
    QVERIFY(writeFile(scripts + "/touch.usc", "rcv=$\nsnd=touch done\n"));
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
}

bool tst_ScriptScreen::typeAt(const QPoint &field, const QString &text)
{
    return session->clickMain(field) && session->type(text);
}

AccessibleTree::Node tst_ScriptScreen::result()
{
    for (const AccessibleTree::Node &node : tree.nodes(CONSOLE)) {
        if (node.role == QLatin1String("text") && node.name == QLatin1String("Results:"))
            return node;
    }
    return {};
}

QString tst_ScriptScreen::fields()
{
    QString shown;
    for (const AccessibleTree::Node &node : tree.nodes(CONSOLE)) {
        if (node.role == QLatin1String("text"))
            shown += node.name + QStringLiteral(" holding \"") + node.text + QStringLiteral("\"\n");
    }
    return shown;
}

// Clicks Test (usable once the page's first poll found no run going) and
// waits until the result's lines tell the run `ended`. A click the page
// took shows "Testing..." at once, on a loaded machine within seconds; only
// one that did not show it by then is repeated.
bool tst_ScriptScreen::runTest(const std::function<bool(const QStringList &)> &ended)
{
    const auto testing = [&] { return resultLines().first() == QLatin1String("Testing..."); };
    const bool started = waitUntil(
        [&] { return session->clickMain(TEST) && waitUntil(testing, 5000, 100); }, 30000, 0);
    if (!started)
        return false;
    return waitUntil([&] { return ended(resultLines()); }, 60000);
}

void tst_ScriptScreen::scriptMadeOnThePageIsStoredAndTested()
{
    QVERIFY2(openPage(), qPrintable(session->lastError()));
    QVERIFY(session->clickMain(NEW_BUTTON));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(typeAt(NAME, QStringLiteral("ssh test")));
    // The command type follows the name; SSH V2 is the fourth row.
    QVERIFY(session->key(QStringLiteral("Tab")));
    for (int i = 0; i < 3; ++i)
        QVERIFY(session->key(QStringLiteral("Down")));
    QVERIFY(typeAt(ADDRESS, QStringLiteral("127.0.0.1")));
    // The OS follows the address; Linux is the third row.
    QVERIFY(session->key(QStringLiteral("Tab")));
    for (int i = 0; i < 2; ++i)
        QVERIFY(session->key(QStringLiteral("Down")));
    QVERIFY(typeAt(USER, server.user()));
    QVERIFY(typeAt(PASSWORD, server.password()));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("01_editor_filled");
    // The password shows as bullets only, also to what reads the fields' text.
    QVERIFY2(!texts().contains(server.password()), qPrintable(texts().join('|')));
    QVERIFY(!AccessibleTree::dump(tree.nodes(CONSOLE)).contains(server.password()));

    // The test runs on the agent (the dialogue leaves "done" in the user's
    // home) against the sshd; the page polls it.
    QVERIFY2(runTest([](const QStringList &lines) {
                 return lines == QStringList{"Testing...", "success"};
             }),
             qPrintable(fields() + "\n" + session->agent().agentOutput().right(3000)));
    QVERIFY(!result().editable);
    QVERIFY2(waitUntil([&] { return conclusionInView(); }, 10000), qPrintable(whereConclusion()));
    QVERIFY(QFile::exists(done));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("01_test_succeeded");

    QVERIFY(session->clickMain(SUBMIT));
    QVERIFY(waitUntil([] { return storedOrder() == QStringList{"ssh test"}; }, 20000));
    const ScriptSetting stored = ScriptSettingFileAccess().readPrioritySortedList().first();
    QCOMPARE(stored.getHostName(), QStringLiteral("127.0.0.1"));
    QCOMPARE(int(stored.getProtocol()), int(ScriptSetting::ProtocolSSH2));
    QCOMPARE(int(stored.getHostOS()), int(ScriptSetting::HostOSLinux));
    QCOMPARE(stored.getScriptPath(), QStringLiteral("touch.usc"));
    QCOMPARE(QString::fromUtf8(CryptCodec().decrypt(stored.getEncryptedGeneralUserPass())),
             server.password());
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("02_stored");

    // Submitting the stored script again with its (empty) credential fields
    // keeps the stored credentials.
    QVERIFY(session->clickMain(ROW_0));
    QVERIFY(session->clickMain(QPoint(MODIFY_X, ROW_0.y())));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(!AccessibleTree::dump(tree.nodes(CONSOLE)).contains(server.user()));
    QVERIFY(session->clickMain(SUBMIT));
    QVERIFY(session->waitStill(CONTENTS));
    QCOMPARE(
        ScriptSettingFileAccess().readPrioritySortedList().first().getEncryptedGeneralUserPass(),
        stored.getEncryptedGeneralUserPass());
}

void tst_ScriptScreen::failedTestShowsEachPartOnALine()
{
    // The stored script with an address where nothing listens: the ssh
    // client's own complaint comes back on a line under "Testing...".
    QVERIFY(openPage());
    QVERIFY(session->clickMain(ROW_0));
    QVERIFY(session->clickMain(QPoint(MODIFY_X, ROW_0.y())));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(session->clickMain(ADDRESS));
    QVERIFY(session->key(QStringLiteral("ctrl+a")));
    QVERIFY(session->type(QStringLiteral("127.0.0.2")));
    QVERIFY(typeAt(PASSWORD, server.password()));
    QStringList lines;
    QVERIFY2(runTest([&](const QStringList &shown) {
                 lines = shown;
                 return shown.size() >= 2;
             }),
             qPrintable(fields()));
    QCOMPARE(lines.first(), QStringLiteral("Testing..."));
    QVERIFY2(!lines.contains(QStringLiteral("success")), qPrintable(lines.join('|')));
    // Each part on its own line, none run together, none blank.
    // ssh's complaint is told as the ssh script's, never under a class name.
    int refused = 0;
    for (const QString &line : lines.mid(1)) {
        QVERIFY2(!line.trimmed().isEmpty() && !line.contains(QLatin1String("Testing...")) &&
                     line.count(QStringLiteral("Standard error of the ")) <= 1 &&
                     !line.contains(QLatin1String("RemoteTerminal")),
                 qPrintable(lines.join('|')));
        if (line.contains(QLatin1String("Connection refused"))) {
            QVERIFY2(line.startsWith(QLatin1String("Standard error of the ssh script : ")),
                     qPrintable(line));
            ++refused;
        }
        QVERIFY(!line.contains(server.password()));
    }
    QVERIFY2(refused >= 1, qPrintable(lines.join('|')));
    QVERIFY(!result().editable);
    // The whole result reads, down to its last line.
    QVERIFY2(waitUntil([&] { return conclusionInView(); }, 10000),
             qPrintable(whereConclusion() + "\n" + lines.join('|')));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("01_test_failed");
    // Nothing stored from the failed try.
    QVERIFY(session->clickMain(CANCEL));
    QVERIFY(session->waitStill(CONTENTS));
    QCOMPARE(ScriptSettingFileAccess().readPrioritySortedList().first().getHostName(),
             QStringLiteral("127.0.0.1"));
}

// A command line that complains on two lines and ends with status 7: the
// agent's conclusion comes last, under the complaint, and shows in the
// result area without scrolling.
void tst_ScriptScreen::localFailureShowsItsConclusion()
{
    const QString scripts = QString::fromStdString(CommonDirUtils::instance()->getScriptDir());
    // A dialogue file run as the command line itself.
    const QString failing = scripts + "/fail.usc";
    QVERIFY(writeFile(failing, "#!/bin/sh\necho 'disk not ready' >&2\necho 'retry later' >&2\n"
                               "exit 7\n"));
    QVERIFY(QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    struct RemoveAtEnd
    {
        QString path;
        ~RemoveAtEnd() { QFile::remove(path); }
    } removeAtEnd{failing};
    QVERIFY(openPage());
    QVERIFY(session->clickMain(NEW_BUTTON));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(typeAt(NAME, QStringLiteral("local fail")));
    // The command type follows the name; Command Line is the second row.
    QVERIFY(session->key(QStringLiteral("Tab")));
    QVERIFY(session->key(QStringLiteral("Down")));
    QVERIFY(session->waitStill(CONTENTS));
    // Cancelled at the end, also when a check fails, so that the tests after
    // this one find the list.
    struct CancelAtEnd
    {
        ConsoleSession &session;
        ~CancelAtEnd()
        {
            session.key(QStringLiteral("Escape"));
            session.clickMain(CANCEL);
            session.waitStill(CONTENTS);
        }
    } cancelAtEnd{*session};
    // The script file: fail.usc from the box's list.
    const QRect window = session->mainWindow().geometry;
    if (shownControl(tree, CONSOLE, QStringLiteral("combo box"), QStringLiteral("fail.usc"), window)
            .isNull()) {
        QVERIFY2(clickShownControl(*session, tree, CONSOLE, QStringLiteral("combo box"),
                                   QStringLiteral("touch.usc"), window),
                 qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
        QRect entry;
        QVERIFY(waitUntil(
            [&] {
                for (const AccessibleTree::Node &node : openListEntries(tree.nodes(CONSOLE))) {
                    if (node.name == QLatin1String("fail.usc") && node.showing)
                        entry = node.extents;
                }
                return !entry.isNull();
            },
            20000));
        QVERIFY(session->click(entry.center()));
    }
    QVERIFY(waitUntil(
        [&] {
            return !shownControl(tree, CONSOLE, QStringLiteral("combo box"),
                                 QStringLiteral("fail.usc"), window)
                        .isNull();
        },
        20000));
    QStringList lines;
    QVERIFY2(runTest([&](const QStringList &shown) {
                 lines = shown;
                 return shown.size() >= 2 && shown.last().startsWith(QLatin1String("Local"));
             }),
             qPrintable(fields() + "\n" + session->agent().agentOutput().right(3000)));
    QCOMPARE(lines.last(), QStringLiteral("Local script failed : exit code 7."));
    QVERIFY2(lines.size() >= 4, qPrintable(lines.join('|')));
    QVERIFY2(waitUntil([&] { return conclusionInView(); }, 10000),
             qPrintable(whereConclusion() + "\n" + lines.join('|')));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("01b_local_test_failed");
    // Nothing stored from the try.
    QCOMPARE(storedOrder(), QStringList{"ssh test"});
}

void tst_ScriptScreen::credentialsAreNowhereInTheClear()
{
    const QByteArray secrets[] = {server.password().toUtf8(), server.user().toUtf8()};
    QStringList files;
    QDirIterator walk(session->agent().root(), QDir::Files | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        files << path;
        const QByteArray bytes = file.readAll();
        for (const QByteArray &secret : secrets)
            QVERIFY2(!bytes.contains(secret), qPrintable(path));
    }
    QVERIFY(!files.isEmpty());
    for (const QByteArray &secret : secrets) {
        QVERIFY(!session->agent().agentOutput().contains(secret));
        QVERIFY(!session->consoleOutput().contains(secret));
        QVERIFY2(!AccessibleTree::dump(tree.nodes(CONSOLE)).toUtf8().contains(secret),
                 qPrintable(fields()));
    }
}

void tst_ScriptScreen::swapChangesTheStoredOrder()
{
    QVERIFY(openPage());
    QVERIFY(session->clickMain(NEW_BUTTON));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(typeAt(NAME, QStringLiteral("second")));
    QVERIFY(session->clickMain(SUBMIT));
    QVERIFY(waitUntil([] { return storedOrder() == QStringList{"ssh test", "second"}; }, 20000));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(session->clickMain(ROW_1));
    QVERIFY(session->clickMain(UP_BUTTON));
    QVERIFY2(waitUntil(
                 [] {
                     return storedOrder() == QStringList{"second", "ssh test"};
                 },
                 20000),
             qPrintable(storedOrder().join(',')));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("03_swapped");
}

// A screen reader user, keys and the tree only: a row chosen with its press
// and its Modify submitted unchanged stores nothing and logs no change
// event; modified (its name typed anew) it is stored and logged once; the
// other row chosen and deleted is gone from the agent's files.
void tst_ScriptScreen::rowsChosenWithoutAMouse()
{
    QVERIFY(openPage());
    QCOMPARE(storedOrder(), (QStringList{"second", "ssh test"}));
    const int changedBefore = session->agent().eventIds().count(1108);
    QString why;
    const QString button = QStringLiteral("push button");
    const QString press = QStringLiteral("Press");
    const auto editing = [&] { return nameField().enabled && nameField().showing; };
    const auto modifyRow = [&](const QString &name) {
        return chooseRow(tree, *session, CONSOLE, name, &why) &&
               actUntil(
                   tree, *session, CONSOLE, button, QStringLiteral("Modify"), press,
                   [&] { return editing() && nameField().text == name; }, &why);
    };
    const auto submit = [&] {
        return actUntil(
            tree, *session, CONSOLE, button, QStringLiteral("Submit"), press,
            [&] { return !editing(); }, &why);
    };
    QVERIFY2(modifyRow(QStringLiteral("ssh test")), qPrintable(why));
    QVERIFY2(submit(), qPrintable(why));
    QVERIFY2(modifyRow(QStringLiteral("ssh test")), qPrintable(why));
    QVERIFY2(focusField(tree, *session, CONSOLE, QStringLiteral("text"),
                        QStringLiteral("Script Name"), &why),
             qPrintable(why));
    QVERIFY(session->key(QStringLiteral("ctrl+a")));
    QVERIFY(session->type(QStringLiteral("ssh renamed")));
    QVERIFY2(submit(), qPrintable(why));
    QVERIFY2(waitUntil(
                 [] {
                     return storedOrder() == QStringList{"second", "ssh renamed"};
                 },
                 20000),
             qPrintable(storedOrder().join(',')));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("05_modified_by_keys");

    QVERIFY2(chooseRow(tree, *session, CONSOLE, QStringLiteral("second"), &why), qPrintable(why));
    QVERIFY2(actUntil(
                 tree, *session, CONSOLE, button, QStringLiteral("Delete"), press,
                 [] { return storedOrder() == QStringList{"ssh renamed"}; }, &why),
             qPrintable(why + storedOrder().join(',')));
    // The delete's event follows the change events in the log: the
    // unchanged Submit, answered before them, logged none; the rename one.
    QVERIFY2(session->agent().waitForEvent(1107, 20000), qPrintable(session->agent().timeline()));
    QCOMPARE(session->agent().eventIds().count(1108), changedBefore + 1);
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("06_deleted_by_keys");
}

void tst_ScriptScreen::comboListsAreInTheTree_data()
{
    // The combo box by its label and its shown value, an entry its list must
    // offer and the one to pick (empty: close the list with Escape).
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("pick");
    QTest::newRow("command type") << "Command Type"
                                  << "SSH V2"
                                  << "SSH V1"
                                  << "Telnet";
    QTest::newRow("script file") << "Script File"
                                 << "touch.usc"
                                 << "touch.usc"
                                 << "";
}

// A combo box's open list is in the tree with its entries named, enabled,
// showing and placed where they are drawn; a click at an entry's place
// picks it.
void tst_ScriptScreen::comboListsAreInTheTree()
{
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QFETCH(QString, offered);
    QFETCH(QString, pick);
    QVERIFY(openPage());
    // "ssh test", second in the list since the swap.
    QVERIFY(session->clickMain(ROW_1));
    QVERIFY(session->clickMain(QPoint(MODIFY_X, ROW_1.y())));
    QVERIFY(session->waitStill(CONTENTS));
    struct CancelAtEnd
    {
        ConsoleSession &session;
        ~CancelAtEnd()
        {
            session.key(QStringLiteral("Escape"));
            session.clickMain(CANCEL);
            session.waitStill(CONTENTS);
        }
    } cancelAtEnd{*session};
    const QRect window = session->mainWindow().geometry;
    // Read by its label, telling the entry chosen.
    QVERIFY2(waitUntil(
                 [&] {
                     return tree.find(CONSOLE, QStringLiteral("combo box"), label).description ==
                            shown;
                 },
                 20000),
             qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    QVERIFY2(clickShownControl(*session, tree, CONSOLE, QStringLiteral("combo box"), shown, window),
             qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    QList<AccessibleTree::Node> entries;
    QVERIFY2(waitUntil(
                 [&] {
                     entries = openListEntries(tree.nodes(CONSOLE));
                     return std::any_of(entries.cbegin(), entries.cend(), [&](const auto &e) {
                         return e.name == offered && e.showing;
                     });
                 },
                 20000),
             qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    QVERIFY(session->waitStill(CONTENTS));
    entries = openListEntries(tree.nodes(CONSOLE));
    const QImage screen = session->grab();
    session->screenshot("04_list_open_" + QString(QTest::currentDataTag()).replace(' ', '_'));
    QRect list;
    for (const AccessibleTree::Node &entry : qAsConst(entries)) {
        QVERIFY2(!entry.name.isEmpty() && entry.enabled && entry.showing,
                 qPrintable(AccessibleTree::dump(entries)));
        // The value shown is the entry checked.
        QVERIFY2(entry.checked == (entry.name == shown), qPrintable(entry.name));
        QVERIFY2(!entry.extents.isEmpty() && screen.rect().contains(entry.extents),
                 qPrintable(entry.name));
        // Its text is drawn at its place: not all one colour there.
        const QImage drawn = screen.copy(entry.extents);
        QSet<QRgb> colours;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                colours.insert(drawn.pixel(x, y));
        QVERIFY2(colours.size() > 4, qPrintable(entry.name));
        QVERIFY2(!list.intersects(entry.extents), qPrintable(entry.name + " overlaps another"));
        list |= entry.extents;
    }
    if (pick.isEmpty()) {
        QVERIFY(session->key(QStringLiteral("Escape")));
    } else {
        const auto chosen = std::find_if(entries.cbegin(), entries.cend(),
                                         [&](const auto &e) { return e.name == pick; });
        QVERIFY2(chosen != entries.cend(), qPrintable(AccessibleTree::dump(entries)));
        QVERIFY(session->click(chosen->extents.center()));
        // The combo box then shows the entry picked.
        QVERIFY2(waitUntil(
                     [&] {
                         return !shownControl(tree, CONSOLE, QStringLiteral("combo box"), pick,
                                              window)
                                     .isNull();
                     },
                     20000),
                 qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
    }
    QVERIFY2(waitUntil([&] { return openListEntries(tree.nodes(CONSOLE)).isEmpty(); }, 20000),
             qPrintable(AccessibleTree::dump(tree.nodes(CONSOLE))));
}

void tst_ScriptScreen::pagesInEveryLanguage_data()
{
    ConsoleSession::addLanguageRows();
}

void tst_ScriptScreen::pagesInEveryLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    if (!locale.isEmpty())
        QVERIFY2(session->restartConsole(locale), qPrintable(session->lastError()));
    QVERIFY(openPage());
    session->screenshot("10_list_" + tag);
    // "ssh renamed", the one script left.
    QVERIFY(session->clickMain(ROW_0));
    QVERIFY(session->clickMain(QPoint(MODIFY_X, ROW_0.y())));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("11_editor_" + tag);
}

void tst_ScriptScreen::cleanup()
{
    // A box a failed step left open would fail every later one.
    if (QTest::currentTestFailed())
        session->closeMessageBoxes();
}

QTEST_MAIN(tst_ScriptScreen)
#include "tst_scriptscreen.moc"
