// The real console on its own X display, logged on to the real agent with the
// UPS simulator, in English and in Japanese: every refusal says why on
// screen. Where only the agent knows (its output folder cannot be written,
// its computer has no os-release, the settings archive is encrypted) the
// popup keeps the output's own message as its first line and names the
// reason, the folder or the file under it; where the console can tell (a
// login ID with a blank at one end, a weekly schedule without a day) it
// refuses with its own message, sends nothing and keeps the entry. The
// popups are read through the desktop's accessibility service.

#include "AccessibleTree.h"
#include "CommonDirUtils.h"
#include "ConsoleSession.h"
#include "ShownControl.h"

#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");
const QRect CONTENTS(200, 0, 800, 720);
// The New buttons of the account and the schedule lists, and the editors'
// fields and buttons, in main-window coordinates.
const QPoint REGISTER(919, 105);
const QPoint LOGIN_FIELD(506, 402);
const QPoint PASS_FIELD(506, 433);
const QPoint CONFIRM_FIELD(506, 463);
const QPoint ACCOUNT_SUBMIT(839, 608);
const QPoint SCHEDULE_SUBMIT(839, 687);

// The folder where the agent writes its saves and reads its imports, as the
// console names it (the agent's, not this test's data root).
const QString AGENT_FOLDER = QStringLiteral("/Users/Shared/KAVEX/VYX/1.0");

// A folder nobody may write into, root included: immutable while the guard
// lives (chattr +i), else without write permission for a user who is not
// root. ok() is false where neither holds.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString &path) : m_path(QFile::encodeName(path))
    {
        if (::geteuid() != 0) {
            m_chmodded = ::chmod(m_path.constData(), 0555) == 0;
            return;
        }
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
    }
    ~UnwritableFolder() { release(); }
    bool ok() const { return m_immutable || m_chmodded; }
    void release()
    {
        if (m_chmodded)
            ::chmod(m_path.constData(), 0755);
        m_chmodded = false;
        if (!m_immutable)
            return;
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
        m_immutable = false;
    }

private:
    QByteArray m_path;
    bool m_immutable = false;
    bool m_chmodded = false;
};

} // namespace

class tst_RefusalReasons : public QObject
{
    Q_OBJECT
private slots:
    void refusalsSayWhy_data();
    void refusalsSayWhy();
    void cleanup();

private:
    QString exportDir() const
    {
        return QString::fromStdString(CommonDirUtils::instance()->getImportExportDir());
    }
    // Clicks the showing control of that role and name inside the window.
    bool clickNode(const QString &role, const QString &name);
    bool showing(const QString &role, const QString &name);
    // Waits for the console's message box to show text, then closes it.
    bool messageSays(const QString &text, const QString &shot);

    std::unique_ptr<AccessibleTree> tree;
    std::unique_ptr<ConsoleSession> session;
};

void tst_RefusalReasons::cleanup()
{
    session.reset();
    tree.reset();
}

bool tst_RefusalReasons::showing(const QString &role, const QString &name)
{
    return !shownControl(*tree, CONSOLE, role, name, session->mainWindow().geometry).isNull();
}

bool tst_RefusalReasons::clickNode(const QString &role, const QString &name)
{
    return clickShownControl(*session, *tree, CONSOLE, role, name, session->mainWindow().geometry);
}

bool tst_RefusalReasons::messageSays(const QString &text, const QString &shot)
{
    if (session->waitForMessageBox(60000).isEmpty()) {
        qWarning("no message box for %s", qPrintable(shot));
        return false;
    }
    const bool said = waitUntil(
        [&] { return tree->names(CONSOLE, QStringLiteral("label")).contains(text); }, 30000);
    session->screenshot(shot);
    if (!said)
        qWarning().noquote() << "shown:"
                             << tree->names(CONSOLE, QStringLiteral("label")).join(" | ");
    const bool closed = session->closeMessageBox();
    if (!closed)
        qWarning("the message box of %s did not take the Return key", qPrintable(shot));
    return closed && said;
}

void tst_RefusalReasons::refusalsSayWhy_data()
{
    QTest::addColumn<QString>("locale");
    // Button names, then the messages: the event log save, the system
    // information save, the import, the login ID, the weekly schedule.
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("en") << QString() << QStringList{"Save", "Import", "Submit", "Weekly"}
                        << QStringList{
                               "Cannot save an event log.\nThe agent cannot write into this "
                               "folder:\n" +
                                   AGENT_FOLDER,
                               "Cannot save system information.\nThe OS name of the agent's "
                               "computer is not known. This file is missing or cannot be "
                               "read:\n/etc/os-release",
                               "Cannot import the settings.\nThe file is encrypted. Put a file "
                               "that is not encrypted here:\n" +
                                   AGENT_FOLDER + "/APP_Settings.zip",
                               "A login ID cannot begin or end with a blank.",
                               "Every Week is selected, but no day of the week is ticked.\nTick "
                               "at least one day of the week."};
    QTest::newRow("ja")
        << QStringLiteral("ja_JP") << QStringList{"保存", "インポート", "適用", "毎週"}
        << QStringList{"イベントログを保存できません。\nエージェントは次のフォルダに書き込め"
                       "ません:\n" +
                           AGENT_FOLDER,
                       "システム情報を保存できません。\nエージェントのコンピューターのOS名が"
                       "わかりません。次のファイルがないか、読み取れません:\n/etc/os-release",
                       "設定をインポートできません。ファイルが暗号化されています。\n暗号化さ"
                       "れていないファイルを次の場所に置いてください:\n" +
                           AGENT_FOLDER + "/APP_Settings.zip",
                       "ログインIDの先頭と末尾には空白を使用できません。",
                       "毎週が選択されていますが、曜日が1つも選択されていません。\n曜日を1つ"
                       "以上選択してください。"};
}

void tst_RefusalReasons::refusalsSayWhy()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, messages);
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR) + "/" +
                                               QTest::currentDataTag());
    AgentFixture &agent = session->agent();
    // No os-release under the agent's root: its computer tells no OS name.
    QVERIFY(!QFileInfo::exists(agent.rooted(QStringLiteral("/etc/os-release"))));
    tree = std::make_unique<AccessibleTree>();
    QVERIFY(tree->start());
    tree->exportEnvironment();
    session->setLocale(locale);
    QVERIFY2(session->start(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));

    // A settings archive whose entry needs a password, where the import
    // reads it.
    QVERIFY(QDir().mkpath(exportDir()));
    {
        QTemporaryDir packing;
        QFile ini(packing.filePath(QStringLiteral("UPSParam.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[UPS_PARAM]\nPARAM_DATA_LOG_RECODE_TERM=4\n");
        ini.close();
        QProcess zip;
        zip.setWorkingDirectory(packing.path());
        zip.start(QStringLiteral("zip"), {"-q", "-P", "secret", exportDir() + "/APP_Settings.zip",
                                          QStringLiteral("UPSParam.ini")});
        QVERIFY(zip.waitForFinished(20000) && zip.exitCode() == 0);
    }
    const QString stagedImport =
        QString::fromStdString(CommonDirUtils::instance()->getCustomIniDirPath("INI_IMPORT"));

    // The system information saved without an OS name; the settings
    // imported from the manual operation screen.
    QVERIFY2(session->openPage("SCREEN_ID_SYSTEM_INFO", CONTENTS),
             qPrintable(session->lastError()));
    QVERIFY(clickNode("push button", buttons.at(0)));
    QVERIFY(messageSays(messages.at(1), "01_system_information_without_os_name"));
    QVERIFY(!QFileInfo::exists(exportDir() + "/SystemInformation.zip"));
    QVERIFY2(session->openPage("SCREEN_ID_MANUAL_OPERATE", CONTENTS),
             qPrintable(session->lastError()));
    QVERIFY(clickNode("push button", buttons.at(1)));
    QVERIFY(messageSays(messages.at(2), "02_encrypted_import"));
    QVERIFY(QDir(stagedImport).isEmpty());

    // The menu's groups from the bottom up: opening one moves only the
    // headings below it.

    // A new login ID with a blank at its start: refused here, the edit frame
    // kept with what was typed, nothing stored.
    QVERIFY2(session->openPage("SCREEN_ID_USER_ACCESS_RIGHTS_SETTING", CONTENTS),
             qPrintable(session->lastError()));
    QVERIFY(session->clickMain(REGISTER));
    QVERIFY(waitUntil([&] { return showing("push button", buttons.at(2)); }, 20000));
    for (const auto &field : {qMakePair(LOGIN_FIELD, QStringLiteral(" lead")),
                              qMakePair(PASS_FIELD, QStringLiteral("pw-lead-1")),
                              qMakePair(CONFIRM_FIELD, QStringLiteral("pw-lead-1"))}) {
        QVERIFY(session->clickMain(field.first));
        QVERIFY(session->type(field.second));
    }
    QVERIFY(session->clickMain(ACCOUNT_SUBMIT));
    QVERIFY(messageSays(messages.at(3), "04_login_id_blank"));
    QVERIFY(showing("push button", buttons.at(2)));
    QVERIFY(tree->texts(CONSOLE).contains(QStringLiteral(" lead")));
    QFile accounts(agent.iniDir() + "/UserAccessSetting.ini");
    QVERIFY(accounts.open(QIODevice::ReadOnly));
    QVERIFY(!accounts.readAll().contains("lead"));

    // The event log saved into a folder the agent cannot write into.
    {
        UnwritableFolder unwritable(exportDir());
        if (!unwritable.ok())
            QSKIP("this file system cannot make a folder unwritable for root");
        QVERIFY2(session->openPage("SCREEN_ID_EVENT_LOG", CONTENTS),
                 qPrintable(session->lastError()));
        QVERIFY(clickNode("push button", buttons.at(0)));
        QVERIFY(messageSays(messages.at(0), "03_event_log_save_unwritable"));
    }

    // A weekly schedule without a day: refused here, the editor kept.
    QVERIFY2(session->openPage("SCREEN_ID_SCHEDULE_REGISTER", CONTENTS),
             qPrintable(session->lastError()));
    QVERIFY(session->clickMain(REGISTER));
    QVERIFY(waitUntil([&] { return showing("push button", buttons.at(2)); }, 20000));
    // Found by its name: where it lies depends on how the weekdays wrap.
    QVERIFY(clickNode("radio button", buttons.at(3)));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(session->clickMain(SCHEDULE_SUBMIT));
    QVERIFY(messageSays(messages.at(4), "05_weekly_without_day"));
    QVERIFY(showing("push button", buttons.at(2)));
    QFile schedules(agent.iniDir() + "/scheduler.ini");
    if (schedules.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray &line : schedules.readAll().split('\n'))
            QVERIFY2(!line.trimmed().startsWith("SCHEDULE_DATA=") ||
                         line.trimmed() == "SCHEDULE_DATA=",
                     line.constData());
    }
}

QTEST_MAIN(tst_RefusalReasons)
#include "tst_refusalreasons.moc"
