// The real console in the system locale's language, on its own X display
// against the real agent with the UPS simulator: the agent list, the top
// page and every screen built so far show their texts from the catalogue of
// that language, read the way a screen reader reads them, and in Chinese no
// text the console shows holds Japanese kana (a text left untranslated falls
// back to its Japanese source). Screenshots of each screen are kept, named
// after the screen and the language.
//
// One language a run: the accessibility bridge joins only the first console
// of a session, so each language is its own CTest entry (VYX_CONSOLE_LOCALE).

#include "AccessibleTree.h"
#include "ConsoleSession.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

#include <memory>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");

struct Screen
{
    const char *screenId; // empty for the agent list, LOGIN for its login dialog
    const char *shot;
    // One text the screen shows, in English, Japanese and Chinese.
    const char *texts[3];
};

// Groups of the full menu from the bottom up: an open group's entries push
// the headings below it down, so each next heading is above them.
const Screen SCREENS[] = {
    {"", "agentlist", {"Manual Agent Search:", "手動エージェント検索：", "手动搜索代理："}},
    {"LOGIN", "login", {"Login ID:", "ログインID：", "登录ID："}},
    {"SCREEN_ID_TOP", "top", {"UPS Status", "UPSステータス", "UPS状态"}},
    {"SCREEN_ID_VERSION_INFO",
     "versioninfo",
     {"Version Information", "バージョン情報", "版本信息"}},
    {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY",
     "shutdownparameasy",
     {"Parameter", "パラメータ", "参数"}},
    {"SCREEN_ID_ADMINISTRATOR_INFO",
     "admininfo",
     {"Administrator Information", "管理者情報", "管理员信息"}},
    {"SCREEN_ID_SYSTEM_INFO",
     "systeminfo",
     {"System Information Saving", "システム情報の保存", "保存系统信息"}},
    {"SCREEN_ID_COMMAND_SEND", "commandsend", {"Command input", "コマンド入力", "命令输入"}},
    {"SCREEN_ID_MANUAL_OPERATE",
     "manualoperate",
     {"Shutdown Immediately", "即時シャットダウン", "立即关机"}},
    {"SCREEN_ID_UPS_SETTING",
     "upssetting",
     {"Battery Auto Test", "バッテリ自動テスト", "电池自动测试"}},
    {"SCREEN_ID_UPS_STARTUP_SETTING",
     "upsstartupsetting",
     {"UPS Reboot Setting", "UPS再起動設定", "UPS重启设置"}},
    {"SCREEN_ID_ACTION_SETTING",
     "actionsetting",
     {"Action Information", "イベントアクション情報", "动作信息"}},
    {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING",
     "shutdownparam",
     {"Time Until Output Stop", "出力停止までの時間", "输出停止前的时间"}},
    {"SCREEN_ID_OPTION_SETTING",
     "optionsetting",
     {"Communication Error Shutdown", "通信異常シャットダウン", "通信错误关机"}},
};

// The editors' fields as a screen reader names them, in each language and
// in the order shown: the new account's login ID and two passwords, and a
// new script's name, address, user IDs and passwords, each after the label
// beside it.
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

// Number fields and combo boxes of the settings pages as a screen reader
// names them, in each language and in the order shown: each by the label
// beside it (or its section's title), a field holding its number, a box
// telling its entry.
struct LabelledPage
{
    const char *screenId;
    const char *shot;
    const char *fields[3];
    const char *boxes[3];
};

// In the menu's order from the bottom up, as an open group pushes the
// headings below it down.
const LabelledPage LABELLED_PAGES[] = {
    {"SCREEN_ID_MANUAL_OPERATE",
     "manualoperate_fields",
     {"", "", ""},
     {"Buzzer", "ブザー", "蜂鸣器"}},
    {"SCREEN_ID_UPS_SETTING",
     "upssetting_fields",
     {"", "", ""},
     {"Battery Auto Test", "バッテリ自動テスト", "电池自动测试"}},
    {"SCREEN_ID_EVENT_LOG",
     "eventlog_fields",
     {"", "", ""},
     {"Date and Time", "日時", "日期和时间"}},
    {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING",
     "shutdownparam_fields",
     {"Power Failure Delay Time|Shutdown Start Delay Time|Script Execution Time|Shutdown Need Time",
      "停電確認時間|シャットダウン開始遅延時間|スクリプト実行時間|シャットダウン所要時間",
      "停电延迟时间|关机开始延迟时间|脚本执行时间|关机所需时间"},
     {"Select UPS Outlet|UPS Auto Stop", "使用する出力コンセント|UPS自動停止",
      "选择UPS输出插座|UPS自动停止"}},
};

const QRect CONTENTS(200, 0, 800, 730);

int languageIndex(const QString &language)
{
    return language == QLatin1String("ja") ? 1 : language == QLatin1String("zh") ? 2 : 0;
}

} // namespace

class tst_ConsoleLanguages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyScreenInTheLanguage();
    void agentListRowIsRead();
    void editorFieldsAreNamedByTheirLabels();
    void numberFieldsAreNamedByTheirLabels();

private:
    QList<AccessibleTree::Node> shownNodes() { return tree.nodes(CONSOLE); }
    bool shows(const QString &text);
    // Bounded; QTRY_ would wait three times as long on a failure.
    bool waitUntilShown(const QString &text, int timeoutMs = 30000);
    // Names shown that hold kana: Japanese left in a Chinese console.
    QStringList japaneseShown();
    bool visit(const Screen &screen);
    // The names of the shown nodes of a role inside the page.
    QStringList shownNames(const QString &role);
    QList<AccessibleTree::Node> shownOfRole(const QString &role);

    AccessibleTree tree;
    std::unique_ptr<ConsoleSession> session;
    QString locale;
    QString language;
};

void tst_ConsoleLanguages::initTestCase()
{
    locale = qEnvironmentVariable("VYX_CONSOLE_LOCALE", QStringLiteral("zh_CN"));
    language = locale.startsWith(QLatin1String("ja"))   ? QStringLiteral("ja")
               : locale.startsWith(QLatin1String("zh")) ? QStringLiteral("zh")
                                                        : QStringLiteral("en");
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    session->setLocale(locale);
    QVERIFY(tree.start());
    tree.exportEnvironment();
    QVERIFY2(session->start(), qPrintable(session->lastError()));
}

bool tst_ConsoleLanguages::shows(const QString &text)
{
    for (const AccessibleTree::Node &node : shownNodes()) {
        if (node.name == text)
            return true;
    }
    return false;
}

bool tst_ConsoleLanguages::waitUntilShown(const QString &text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!shows(text)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(250);
    }
    return true;
}

QStringList tst_ConsoleLanguages::japaneseShown()
{
    static const QRegularExpression kana(
        QStringLiteral("[\\x{3040}-\\x{30FF}\\x{31F0}-\\x{31FF}\\x{FF66}-\\x{FF9F}]"));
    QStringList found;
    for (const AccessibleTree::Node &node : shownNodes()) {
        if (kana.match(node.name).hasMatch())
            found << node.role + QStringLiteral(": ") + node.name;
    }
    return found;
}

bool tst_ConsoleLanguages::visit(const Screen &screen)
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
    return session->openScreen(id);
}

void tst_ConsoleLanguages::everyScreenInTheLanguage()
{
    for (const Screen &screen : SCREENS) {
        QVERIFY2(visit(screen), qPrintable(session->lastError()));
        const QString text = QString::fromUtf8(screen.texts[languageIndex(language)]);
        const bool shown = waitUntilShown(text);
        QVERIFY(!session->screenshot(screen.shot + QLatin1Char('_') + language).isEmpty());
        QVERIFY2(shown, qPrintable(screen.shot + QStringLiteral(" lacks \"") + text +
                                   QStringLiteral("\":\n") + AccessibleTree::dump(shownNodes())));
        if (language == QLatin1String("zh")) {
            const QStringList japanese = japaneseShown();
            QVERIFY2(japanese.isEmpty(),
                     qPrintable(screen.shot + QStringLiteral(" shows Japanese:\n") +
                                japanese.join(QLatin1Char('\n'))));
        }
    }
    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
}

QList<AccessibleTree::Node> tst_ConsoleLanguages::shownOfRole(const QString &role)
{
    const QRect page = CONTENTS.translated(session->mainWindow().geometry.topLeft());
    QList<AccessibleTree::Node> found;
    for (const AccessibleTree::Node &node : shownNodes()) {
        if (node.role == role && node.showing && page.contains(node.extents.center()))
            found << node;
    }
    return found;
}

QStringList tst_ConsoleLanguages::shownNames(const QString &role)
{
    QStringList names;
    for (const AccessibleTree::Node &node : shownOfRole(role))
        names << node.name;
    return names;
}

// The agent list, the console's first screen, reads as a table of rows, one
// an agent, named by the agent and holding a cell for each column.
void tst_ConsoleLanguages::agentListRowIsRead()
{
    QVERIFY2(session->waitForAgentRow(), qPrintable(session->lastError()));
    const QString name = QSysInfo::machineHostName().left(15);
    // The stand-alone agent's UPS as the simulator presents it, on line.
    const char *const status[] = {"In commercial operation", "商用運転中", "市电运行中"};
    const QStringList wanted = {name, QStringLiteral("127.0.0.1"), QStringLiteral("SIMUPS-1000"),
                                QString::fromUtf8(status[languageIndex(language)])};
    QStringList cells;
    const bool read = waitUntil(
        [&] {
            cells.clear();
            bool inRow = false;
            int rowDepth = 0;
            for (const AccessibleTree::Node &node : shownNodes()) {
                if (node.role == QLatin1String("row")) {
                    inRow = node.name == name;
                    rowDepth = node.depth;
                } else if (inRow && node.role == QLatin1String("cell") && node.depth == rowDepth) {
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
}

void tst_ConsoleLanguages::editorFieldsAreNamedByTheirLabels()
{
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    const int at = languageIndex(language);
    for (const Editor &editor : EDITORS) {
        QVERIFY2(session->openPage(QLatin1String(editor.screenId), CONTENTS),
                 qPrintable(session->lastError()));
        QVERIFY(session->clickMain(editor.newEntry));
        const QStringList fields = QString::fromUtf8(editor.fields[at]).split('|');
        // Each field by its label's name, in the order shown; none unnamed.
        QStringList texts;
        const bool named = waitUntil(
            [&] {
                texts = shownNames(QStringLiteral("text"));
                int next = 0;
                for (const QString &text : qAsConst(texts)) {
                    if (next < fields.size() && text == fields.at(next))
                        ++next;
                }
                return next == fields.size() && !texts.contains(QString());
            },
            30000);
        session->screenshot(editor.shot + QLatin1Char('_') + language);
        if (!named)
            qWarning().noquote() << AccessibleTree::dump(shownNodes());
        QVERIFY2(named, qPrintable(texts.join('|')));
    }
    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
}

// A number field reads as its label, not as its number; its number is its
// text. A combo box reads as its label and tells the entry chosen.
void tst_ConsoleLanguages::numberFieldsAreNamedByTheirLabels()
{
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    const int at = languageIndex(language);
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    for (const LabelledPage &page : LABELLED_PAGES) {
        QVERIFY2(session->openPage(QString::fromLatin1(page.screenId), CONTENTS),
                 qPrintable(page.screenId + QStringLiteral(": ") + session->lastError()));
        const QStringList fields =
            QString::fromUtf8(page.fields[at]).split('|', Qt::SkipEmptyParts);
        const QStringList boxes = QString::fromUtf8(page.boxes[at]).split('|', Qt::SkipEmptyParts);
        QStringList read;
        const auto inOrder =
            [&](const QString &role, const QStringList &wanted,
                const std::function<QString(const AccessibleTree::Node &)> &value) {
                int next = 0;
                for (const AccessibleTree::Node &node : shownOfRole(role)) {
                    read << node.name + QStringLiteral("=") + value(node);
                    if (next < wanted.size() && node.name == wanted.at(next) &&
                        !value(node).isEmpty())
                        ++next;
                }
                return next == wanted.size();
            };
        const bool named = waitUntil(
            [&] {
                read.clear();
                return inOrder(QStringLiteral("text"), fields,
                               [](const AccessibleTree::Node &node) {
                                   return number.match(node.text).hasMatch() ? node.text
                                                                             : QString();
                               }) &&
                       inOrder(QStringLiteral("combo box"), boxes,
                               [](const AccessibleTree::Node &node) { return node.description; });
            },
            30000);
        session->screenshot(page.shot + QLatin1Char('_') + language);
        QVERIFY2(named, qPrintable(page.screenId + QStringLiteral(": ") + read.join('|')));
    }
    QVERIFY2(session->logOff(), qPrintable(session->lastError()));
}

QTEST_GUILESS_MAIN(tst_ConsoleLanguages)
#include "tst_consolelanguages.moc"
