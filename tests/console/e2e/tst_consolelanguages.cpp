// The real console in the system locale's language, on its own X display
// against the real agent with the UPS simulator: the agent list, the top
// page and every screen built so far show their texts from the catalogue of
// that language, read the way a screen reader reads them, and in Chinese no
// text the console shows holds Japanese kana (a text left untranslated falls
// back to its Japanese source). Screenshots of each screen are kept, named
// after the screen and the language.
//
// One logon walks every page once: what a page shows, what its menu entry
// tells and how its fields, values, boxes and lists are named are read
// together from the same looks at the accessibility tree.
//
// One language a run: the accessibility bridge joins only the first console
// of a session, so each language is its own CTest entry (VYX_CONSOLE_LOCALE).

#include "AccessibleTree.h"
#include "ConsoleSession.h"
#include "LocalEventScript.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");

// The one script the agent holds, listed on the script and event-action
// pages.
const QString SCRIPT = QStringLiteral("mark");

// Texts are given in English, Japanese and Chinese; '|' parts several of
// them in the order shown.
struct Page
{
    const char *screenId; // empty for the agent list, LOGIN for its login dialog
    const char *shot;
    // One text the screen shows.
    const char *texts[3];
    // The menu's heading and entry told selected while the page shows.
    const char *menu[3];
};

// In the menu's order: the easy menu, then the full menu's groups from the
// bottom up, as an open group's entries push the headings below it down.
const Page PAGES[] = {
    {"", "agentlist", {"Manual Agent Search:", "手動エージェント検索：", "手动搜索代理："}, {}},
    {"LOGIN", "login", {"Login ID:", "ログインID：", "登录ID："}, {}},
    {"SCREEN_ID_TOP", "top", {"UPS Status", "UPSステータス", "UPS状态"}, {"Top", "トップ", "首页"}},
    {"SCREEN_ID_VERSION_INFO",
     "versioninfo",
     {"Version Information", "バージョン情報", "版本信息"},
     {"Help|Version Information", "ヘルプ|バージョン情報", "帮助|版本信息"}},
    {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY",
     "shutdownparameasy",
     {"Parameter", "パラメータ", "参数"},
     {"Shutdown Parameter|Shutdown Parameter Setting",
      "シャットダウンパラメータ|シャットダウンパラメータ設定", "关机参数|关机参数设置"}},
    {"SCREEN_ID_ADMINISTRATOR_INFO",
     "admininfo",
     {"Administrator Information", "管理者情報", "管理员信息"},
     {"Help|Administrator Information", "ヘルプ|管理者情報", "帮助|管理员信息"}},
    {"SCREEN_ID_SYSTEM_INFO",
     "systeminfo",
     {"System Information Saving", "システム情報の保存", "保存系统信息"},
     {"Help|System Information", "ヘルプ|システム情報", "帮助|系统信息"}},
    {"SCREEN_ID_USER_ACCESS_RIGHTS_SETTING",
     "useraccess",
     {"Login ID", "ログインID", "登录ID"},
     {"Other Settings|User Access Right Setting", "その他の設定|ユーザアクセス権設定",
      "其他设置|用户访问权限设置"}},
    {"SCREEN_ID_COMMAND_SEND",
     "commandsend",
     {"Command input", "コマンド入力", "命令输入"},
     {"Other Settings|Command Transmission", "その他の設定|コマンド送信", "其他设置|发送命令"}},
    {"SCREEN_ID_MANUAL_OPERATE",
     "manualoperate",
     {"Shutdown Immediately", "即時シャットダウン", "立即关机"},
     {"Other Settings|Manual Operation", "その他の設定|手動操作", "其他设置|手动操作"}},
    {"SCREEN_ID_UPS_SETTING",
     "upssetting",
     {"Battery Auto Test", "バッテリ自動テスト", "电池自动测试"},
     {"Other Settings|UPS Setting", "その他の設定|UPS設定", "其他设置|UPS设置"}},
    {"SCREEN_ID_UPS_STARTUP_SETTING",
     "upsstartupsetting",
     {"UPS Reboot Setting", "UPS再起動設定", "UPS重启设置"},
     {"UPS Start Setting|UPS Start Setting", "UPS起動設定|UPS起動設定", "UPS启动设置|UPS启动设置"}},
    {"SCREEN_ID_ACTION_SETTING",
     "actionsetting",
     {"Action Information", "イベントアクション情報", "动作信息"},
     {"Event|Action Setting", "イベント|アクション設定", "事件|动作设置"}},
    {"SCREEN_ID_DATA_LOG",
     "datalog",
     {"Period Setting", "期間設定", "期间设置"},
     {"Log|Data Log", "ログ|データログ", "日志|数据日志"}},
    {"SCREEN_ID_EVENT_LOG",
     "eventlog",
     {"Period Setting", "期間設定", "期间设置"},
     {"Log|Event Log", "ログ|イベントログ", "日志|事件日志"}},
    {"SCREEN_ID_SCRIPT_SETTING",
     "script",
     {"Script Name", "スクリプト名称", "脚本名称"},
     {"Script Setting|Script Setting", "スクリプト設定|スクリプト設定", "脚本设置|脚本设置"}},
    {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING",
     "shutdownparam",
     {"Time Until Output Stop", "出力停止までの時間", "输出停止前的时间"},
     {"Shutdown Parameter|Shutdown Parameter Setting",
      "シャットダウンパラメータ|シャットダウンパラメータ設定", "关机参数|关机参数设置"}},
    {"SCREEN_ID_OPTION_SETTING",
     "optionsetting",
     {"Communication Error Shutdown", "通信異常シャットダウン", "通信错误关机"},
     {"Shutdown Parameter|Shutdown Option Setting", "シャットダウンパラメータ|オプション設定",
      "关机参数|关机选项设置"}},
};

// Fields and combo boxes as a screen reader names them, in the order shown:
// each by the label beside it (or its section's title), a field holding its
// value (a number typed, a reading, a date) as its text, a box telling its
// entry.
struct LabelledPage
{
    const char *screenId;
    // What each field holds.
    const char *value;
    const char *fields[3];
    const char *boxes[3];
};

const char *const NUMBER = "^[0-9]+$";
const char *const READING = "^[0-9]+(\\.[0-9])?$";
const char *const DATE = "^[0-9]{4}-[0-9]{2}-[0-9]{2}$";

const LabelledPage LABELLED_PAGES[] = {
    {"SCREEN_ID_TOP",
     READING,
     {"Input Voltage|Output Voltage|Input Frequency|Output Frequency|Connection Load|Battery Level",
      "入力電圧|出力電圧|入力周波数|出力周波数|接続容量|バッテリ容量",
      "输入电压|输出电压|输入频率|输出频率|负载容量|电池容量"},
     {}},
    {"SCREEN_ID_MANUAL_OPERATE", NUMBER, {}, {"Buzzer", "ブザー", "蜂鸣器"}},
    {"SCREEN_ID_UPS_SETTING",
     NUMBER,
     {},
     {"Battery Auto Test", "バッテリ自動テスト", "电池自动测试"}},
    {"SCREEN_ID_DATA_LOG", DATE, {"From|To", "開始|終了", "从|至"}, {}},
    {"SCREEN_ID_EVENT_LOG",
     DATE,
     {"From|To", "開始|終了", "从|至"},
     {"Date and Time", "日時", "日期和时间"}},
    {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING",
     NUMBER,
     {"Power Failure Delay Time|Shutdown Start Delay Time|Script Execution Time|Shutdown Need Time",
      "停電確認時間|シャットダウン開始遅延時間|スクリプト実行時間|シャットダウン所要時間",
      "停电延迟时间|关机开始延迟时间|脚本执行时间|关机所需时间"},
     {"Select UPS Outlet|UPS Auto Stop", "使用する出力コンセント|UPS自動停止",
      "选择UPS输出插座|UPS自动停止"}},
};

// Pages whose list holds the agent's scripts, a row each.
const char *const SCRIPT_LISTS[] = {"SCREEN_ID_ACTION_SETTING", "SCREEN_ID_SCRIPT_SETTING"};

// The editors' fields as a screen reader names them, in the order shown,
// each after the label beside it, once the page's New opens the editor: the
// new account's login ID and two passwords, and a new script's name,
// address, user IDs and passwords.
struct Editor
{
    const char *screenId;
    const char *shot;
    QPoint newEntry;
    const char *fields[3];
};

const Editor EDITORS[] = {
    {"SCREEN_ID_USER_ACCESS_RIGHTS_SETTING",
     "useraccess_editor",
     {919, 105},
     {"Login ID|Password|Password Confirmation Input", "ログインID|パスワード|パスワードの確認入力",
      "登录ID|密码|确认密码"}},
    {"SCREEN_ID_SCRIPT_SETTING",
     "script_editor",
     {919, 105},
     {"Script Name|Device IP Address|Common User ID|Administrator User ID|Common User "
      "Password|Administrator User Password",
      "スクリプト名称|デバイスIPアドレス|ログイン一般ユーザID|ログイン管理者ユーザID|"
      "ログイン一般ユーザパスワード|ログイン管理者ユーザパスワード",
      "脚本名称|设备IP地址|登录普通用户ID|登录管理员用户ID|登录普通用户密码|"
      "登录管理员用户密码"}},
};

const QRect CONTENTS(200, 0, 800, 730);
// All of the window beside the menu, where a list's rows are drawn.
const QRect BESIDE_MENU(200, 0, ConsoleSession::MAIN_WIDTH - 200, ConsoleSession::MAIN_HEIGHT);
// The event log page lists its records once its period is submitted.
const QPoint EVENT_LOG_SUBMIT(957, 217);

int languageIndex(const QString &language)
{
    return language == QLatin1String("ja") ? 1 : language == QLatin1String("zh") ? 2 : 0;
}

QStringList parts(const char *const (&texts)[3], int language)
{
    return QString::fromUtf8(texts[language] ? texts[language] : "")
        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

using Nodes = QList<AccessibleTree::Node>;
// One thing a page must tell a screen reader: "" when the nodes read tell
// it, else what they told instead.
using Check = std::function<QString(const Nodes &)>;

// The nodes inside the page, beside the menu.
Nodes inPage(const Nodes &nodes, const QRect &page, const QString &role)
{
    Nodes found;
    for (const AccessibleTree::Node &node : nodes) {
        if (node.role == role && node.showing && page.contains(node.extents.center()))
            found << node;
    }
    return found;
}

QString describe(const AccessibleTree::Node &node)
{
    return QStringLiteral("%1 '%2' at %3,%4 %5x%6%7")
        .arg(node.role, node.name)
        .arg(node.extents.x())
        .arg(node.extents.y())
        .arg(node.extents.width())
        .arg(node.extents.height())
        .arg(node.showing ? QString() : QStringLiteral(" (hidden)"));
}

// Nodes of a role in the order shown, named by wanted and each holding a
// value: "" when all are there, else what the page read.
QString namedInOrder(const Nodes &nodes, const QStringList &wanted,
                     const std::function<QString(const AccessibleTree::Node &)> &value)
{
    int next = 0;
    QStringList read;
    for (const AccessibleTree::Node &node : nodes) {
        read << node.name + QLatin1Char('=') + value(node);
        if (next < wanted.size() && node.name == wanted.at(next) && !value(node).isEmpty())
            ++next;
    }
    return next == wanted.size()
               ? QString()
               : QStringLiteral("wanted %1 in order, read %2")
                     .arg(wanted.join(QLatin1Char('|')), read.join(QLatin1Char('|')));
}

} // namespace

class tst_ConsoleLanguages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void agentListRowIsRead();
    void everyPageInTheLanguage();

private:
    Nodes shownNodes() { return tree.nodes(CONSOLE); }
    QRect page() { return CONTENTS.translated(session->mainWindow().geometry.topLeft()); }
    bool visit(const Page &screen);
    // What the page must tell, from the tables above.
    std::vector<Check> checksFor(const Page &screen);
    // Waits until every check holds on one look at the tree; the checks'
    // complaints of the last look when they never all did.
    QStringList waitForChecks(const std::vector<Check> &checks);
    bool openEditor(const Editor &editor, QString *problem);

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
    QString locale;
    QString language;
    int at = 0;
};

void tst_ConsoleLanguages::initTestCase()
{
    locale = qEnvironmentVariable("VYX_CONSOLE_LOCALE", QStringLiteral("zh_CN"));
    language = locale.startsWith(QLatin1String("ja"))   ? QStringLiteral("ja")
               : locale.startsWith(QLatin1String("zh")) ? QStringLiteral("zh")
                                                        : QStringLiteral("en");
    at = languageIndex(language);
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    session->setLocale(locale);
    QVERIFY(storeLocalEventScript(session->agent(), SCRIPT, "#!/bin/bash\nexit 0\n"));
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
}

// The agent list, the console's first screen, reads as a table of rows, one
// an agent, named by the agent and holding a cell for each column; a screen
// reader's press on the row opens its login, as Return does.
void tst_ConsoleLanguages::agentListRowIsRead()
{
    QVERIFY2(session->waitForAgentRow(), qPrintable(session->lastError()));
    const QString name = QSysInfo::machineHostName().left(15);
    // The stand-alone agent's UPS as the simulator presents it, on line.
    const char *const status[] = {"In commercial operation", "商用運転中", "市电运行中"};
    const QStringList wanted = {name, QStringLiteral("127.0.0.1"), QStringLiteral("SIMUPS-1000"),
                                QString::fromUtf8(status[at])};
    QStringList cells;
    AccessibleTree::Node row;
    const bool read = waitUntil(
        [&] {
            cells.clear();
            row = AccessibleTree::Node();
            for (const AccessibleTree::Node &node : shownNodes()) {
                if (node.role == QLatin1String("row")) {
                    if (node.name == name)
                        row = node;
                    else if (!row.role.isEmpty())
                        break;
                } else if (!row.role.isEmpty() && node.role == QLatin1String("cell") &&
                           node.depth == row.depth) {
                    cells << node.name;
                }
            }
            return cells.mid(0, 4) == wanted;
        },
        30000);
    session->screenshot(QStringLiteral("agentlist_row_") + language);
    if (!read)
        qWarning().noquote() << AccessibleTree::dump(shownNodes());
    QVERIFY2(read, qPrintable(cells.join('|')));

    QVERIFY2(tree.actionNames(row).contains(QStringLiteral("Press")),
             qPrintable(tree.actionNames(row).join('|')));
    QVERIFY(tree.doAction(row, QStringLiteral("Press")));
    QVERIFY2(waitUntil([&] { return !session->loginDialog().id.isEmpty(); }, 30000),
             "the row's press opened no login dialog");
}

bool tst_ConsoleLanguages::visit(const Page &screen)
{
    const QLatin1String id(screen.screenId);
    if (id.isEmpty())
        return session->waitForAgentRow();
    if (id == QLatin1String("LOGIN"))
        return session->openLoginDialog();
    // The login dialog is still open: log on with it.
    if (id == QLatin1String("SCREEN_ID_TOP"))
        return session->submitLogin(QStringLiteral("Admin"), QStringLiteral("admin")) &&
               session->waitForBasicScreen();
    if (id == QLatin1String("SCREEN_ID_EVENT_LOG"))
        return session->openPage(id, CONTENTS) && session->clickMain(EVENT_LOG_SUBMIT);
    // A page clicked on next is let settle first, as a click made while it
    // still asks the agent is dropped; the others are read as soon as they
    // show, the checks waiting for what they look for.
    const bool clickedNext =
        std::any_of(std::begin(EDITORS), std::end(EDITORS),
                    [&](const Editor &editor) { return id == editor.screenId; });
    return clickedNext ? session->openPage(id, CONTENTS) : session->openScreen(id);
}

std::vector<Check> tst_ConsoleLanguages::checksFor(const Page &screen)
{
    std::vector<Check> checks;
    const QString id = QString::fromLatin1(screen.screenId);
    const QString text = QString::fromUtf8(screen.texts[at]);
    checks.push_back([text](const Nodes &nodes) {
        for (const AccessibleTree::Node &node : nodes) {
            if (node.name == text)
                return QString();
        }
        return QStringLiteral("lacks \"%1\"").arg(text);
    });
    if (language == QLatin1String("zh")) {
        checks.push_back([](const Nodes &nodes) {
            static const QRegularExpression kana(
                QStringLiteral("[\\x{3040}-\\x{30FF}\\x{31F0}-\\x{31FF}\\x{FF66}-\\x{FF9F}]"));
            QStringList found;
            for (const AccessibleTree::Node &node : nodes) {
                if (kana.match(node.name).hasMatch())
                    found << node.role + QStringLiteral(": ") + node.name;
            }
            return found.isEmpty() ? QString()
                                   : QStringLiteral("shows Japanese: ") + found.join('|');
        });
    }
    if (screen.menu[at]) {
        const QStringList selected = parts(screen.menu, at);
        checks.push_back([selected](const Nodes &nodes) {
            QStringList told;
            for (const AccessibleTree::Node &node : nodes) {
                if (node.role == QLatin1String("menu item") && node.selected)
                    told << node.name;
            }
            return told == selected ? QString()
                                    : QStringLiteral("the menu tells selected %1, not %2")
                                          .arg(told.join('|'), selected.join('|'));
        });
    }
    const QRect shown = page();
    const QRect rowsRoom = BESIDE_MENU.translated(session->mainWindow().geometry.topLeft());
    for (const LabelledPage &labelled : LABELLED_PAGES) {
        if (id != QLatin1String(labelled.screenId))
            continue;
        const QRegularExpression value(QString::fromLatin1(labelled.value));
        const QStringList fields = parts(labelled.fields, at);
        const QStringList boxes = parts(labelled.boxes, at);
        checks.push_back([=](const Nodes &nodes) {
            return namedInOrder(inPage(nodes, shown, QStringLiteral("text")), fields,
                                [&](const AccessibleTree::Node &node) {
                                    return value.match(node.text).hasMatch() ? node.text
                                                                             : QString();
                                });
        });
        checks.push_back([=](const Nodes &nodes) {
            return namedInOrder(inPage(nodes, shown, QStringLiteral("combo box")), boxes,
                                [](const AccessibleTree::Node &node) { return node.description; });
        });
    }
    for (const char *list : SCRIPT_LISTS) {
        if (id != QLatin1String(list))
            continue;
        // Every row the tree holds, shown or not, is drawn inside the page
        // and stands for an entry.
        checks.push_back([rowsRoom](const Nodes &nodes) {
            QStringList rows;
            QStringList names;
            bool inside = true;
            for (const AccessibleTree::Node &node : nodes) {
                if (node.role != QLatin1String("row"))
                    continue;
                rows << describe(node);
                names << node.name;
                inside = inside && node.showing && rowsRoom.contains(node.extents);
            }
            return inside && names == QStringList{SCRIPT}
                       ? QString()
                       : QStringLiteral("the rows, wanted one for \"%1\" inside the page: %2")
                             .arg(SCRIPT, rows.join(QStringLiteral("; ")));
        });
    }
    if (id == QLatin1String("SCREEN_ID_EVENT_LOG")) {
        // Each record is a row named by its time and holding two cells, the
        // time and the text, read before the next row.
        checks.push_back([rowsRoom](const Nodes &nodes) {
            QStringList read;
            int records = 0;
            bool whole = true;
            for (int i = 0; i < nodes.size(); ++i) {
                const AccessibleTree::Node &row = nodes.at(i);
                if (row.role != QLatin1String("row"))
                    continue;
                QStringList cells;
                for (int j = i + 1; j < nodes.size() && nodes.at(j).role != QLatin1String("row");
                     ++j) {
                    if (nodes.at(j).role == QLatin1String("cell") && nodes.at(j).depth == row.depth)
                        cells << nodes.at(j).name;
                }
                ++records;
                read << describe(row) + QStringLiteral(": ") + cells.join('|');
                whole = whole && row.showing && rowsRoom.contains(row.extents) &&
                        cells.size() == 2 && cells.first() == row.name && !row.name.isEmpty() &&
                        !cells.last().isEmpty();
            }
            return whole && records > 0
                       ? QString()
                       : QStringLiteral("the records read: ") + read.join(QStringLiteral("; "));
        });
    }
    return checks;
}

QStringList tst_ConsoleLanguages::waitForChecks(const std::vector<Check> &checks)
{
    QStringList problems;
    waitUntil(
        [&] {
            problems.clear();
            const Nodes nodes = shownNodes();
            if (nodes.isEmpty()) {
                problems << QStringLiteral("the accessibility tree could not be read");
                return false;
            }
            for (const Check &check : checks) {
                const QString problem = check(nodes);
                if (!problem.isEmpty())
                    problems << problem;
            }
            return problems.isEmpty();
        },
        30000);
    return problems;
}

bool tst_ConsoleLanguages::openEditor(const Editor &editor, QString *problem)
{
    if (!session->clickMain(editor.newEntry)) {
        *problem = QStringLiteral("New could not be clicked");
        return false;
    }
    const QStringList fields = parts(editor.fields, at);
    const QRect shown = page();
    const QStringList problems = waitForChecks({[&](const Nodes &nodes) {
        // Each field by its label's name, in the order shown; none unnamed.
        QStringList texts;
        for (const AccessibleTree::Node &node : inPage(nodes, shown, QStringLiteral("text")))
            texts << node.name;
        int next = 0;
        for (const QString &text : qAsConst(texts)) {
            if (next < fields.size() && text == fields.at(next))
                ++next;
        }
        return next == fields.size() && !texts.contains(QString())
                   ? QString()
                   : QStringLiteral("the editor's fields read %1").arg(texts.join('|'));
    }});
    session->screenshot(editor.shot + QLatin1Char('_') + language);
    *problem = problems.join('\n');
    return problems.isEmpty();
}

void tst_ConsoleLanguages::everyPageInTheLanguage()
{
    // The agent list's row press left the login dialog open.
    bool loginOpen = !session->loginDialog().id.isEmpty();
    for (const Page &screen : PAGES) {
        const bool isLogin = QLatin1String(screen.screenId) == QLatin1String("LOGIN");
        if (!(isLogin && loginOpen))
            QVERIFY2(visit(screen),
                     qPrintable(screen.shot + QStringLiteral(": ") + session->lastError()));
        loginOpen = false;
        const QStringList problems = waitForChecks(checksFor(screen));
        const QString shot = session->screenshot(screen.shot + QLatin1Char('_') + language);
        if (!problems.isEmpty())
            qWarning().noquote() << AccessibleTree::dump(shownNodes());
        QVERIFY2(problems.isEmpty(), qPrintable(screen.shot + QStringLiteral(" (") + shot +
                                                QStringLiteral("): ") + problems.join('\n')));
        for (const Editor &editor : EDITORS) {
            if (QLatin1String(screen.screenId) != QLatin1String(editor.screenId))
                continue;
            QString problem;
            QVERIFY2(openEditor(editor, &problem),
                     qPrintable(editor.shot + QStringLiteral(": ") + problem));
        }
    }
}

QTEST_GUILESS_MAIN(tst_ConsoleLanguages)
#include "tst_consolelanguages.moc"
