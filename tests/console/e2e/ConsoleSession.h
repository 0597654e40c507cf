#pragma once

#include "AgentFixture.h"
#include "WaitUntil.h"
#include "XDisplayReader.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The real console on a private X display against the real agent with the
// UPS simulator, all under one private data root: starts Xvfb, the agent and
// Monivo, logs on and off through the console's own windows with xdotool,
// and saves screenshots named after the steps. Every wait is for something
// visible and bounded, so a loaded machine only makes it slower.
//
// The console reaches an agent at any of its own machine's addresses over
// the local link, so a logon through its windows to the agent here is
// always local; tst_logonovertls drives the same login over TLS.
class ConsoleSession
{
public:
    struct Window
    {
        QString id;
        QString name;
        QRect geometry;
        // The window's role: WAIT_BOX_ROLE for the box that shows while the
        // console waits for the agent.
        QString role;
    };
    // The role the console gives its "please wait" box.
    static constexpr const char *WAIT_BOX_ROLE = "request-wait";

    // Screenshots go to artefactsDir (made on the first one).
    explicit ConsoleSession(const QString &artefactsDir);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession &) = delete;
    ConsoleSession &operator=(const ConsoleSession &) = delete;

    AgentFixture &agent() { return m_agent; }
    QString display() const { return m_display; }
    // The agent's TLS port for consoles.
    quint16 agentPort() const { return m_port; }
    // What went wrong last, for a failure message.
    QString lastError() const { return m_error; }
    // What the console wrote to its standard output and error so far.
    QByteArray consoleOutput() const;

    // Xvfb, the agent with the simulator playing scenario, the agent's
    // certificate among the console's trusted ones, then the console.
    bool start(const QString &scenario = QStringLiteral("on-line.scn"));
    // Only the agent and the trusted certificate, for tests that drive the
    // console's code in their own process.
    bool startAgent(const QString &scenario = QStringLiteral("on-line.scn"));
    bool startConsole();
    void stopConsole();
    // The locale the console starts in next (for example "ja_JP"); English
    // when empty.
    void setLocale(const QString &locale) { m_locale = locale; }
    // The console started again in the locale's language and logged on.
    bool restartConsole(const QString &locale);
    // The columns "locale" and "tag" of a test's table, and a row for
    // English, Japanese and Chinese.
    static void addLanguageRows();

    // Waits until the agent list shows a row (the local agent's, the only
    // one a stand-alone agent knows).
    bool waitForAgentRow(int timeoutMs = 30000);
    // Waits for the row and opens its login dialog by clicking it.
    bool openLoginDialog(int timeoutMs = 30000);
    // Types the ID and password into the open login dialog and presses OK.
    bool submitLogin(const QString &loginId, const QString &password);
    // The whole logon with the default administrator; true once the basic
    // screen shows.
    bool logOn(const QString &loginId = QStringLiteral("Admin"),
               const QString &password = QStringLiteral("admin"));
    // Chooses the menu's log-off entry; true once the agent list shows again.
    bool logOff();

    bool waitForBasicScreen(int timeoutMs = 30000);
    bool waitForAgentList(int timeoutMs = 30000);
    // A message box of the console (a window that is neither the main window
    // nor the login dialog, nor the box that shows while the console waits
    // for the agent); its title, or "" when none shows in time.
    QString waitForMessageBox(int timeoutMs = 30000);
    // Whether the box that shows while the console waits for the agent does.
    bool waitBoxShows() const;
    // Closes the message box that shows; true once it has gone.
    bool closeMessageBox(int timeoutMs = 10000);
    // Closes every message box still open (one a failed check left), so
    // that the next step starts on the page; true once none shows, a
    // "please wait" box included.
    bool closeMessageBoxes(int timeoutMs = 10000);
    // The console's log line of input of a kind it dropped at or after
    // sinceMs (monotonic clock) while it waited on the agent: a click
    // ("MouseButton") or an assistive tool's action ("AccessibleAction"); ""
    // when none.
    QString inputDroppedSince(qint64 sinceMs,
                              const QString &kind = QStringLiteral("MouseButton")) const;
    static qint64 monotonicMs();

    // The side menu of the basic screen, one entry of 40 pixels a row under
    // the logo. A click on a group's heading closes the other groups and
    // opens its own entries under it.
    bool openMenu(int row);
    // Shows a screen of the side menu by its screen id (for example
    // "SCREEN_ID_MANUAL_OPERATE"): switches between the easy and the full
    // menu when needed, opens the entry's group and clicks the entry, each
    // step once the menu shows the one before it done. True once the menu
    // shows the entry chosen; false for a screen the menu does not offer.
    bool openScreen(const QString &screenId);
    // openScreen, then until the page's contents are still.
    bool openPage(const QString &screenId, const QRect &contents = CONTENTS);
    // Clicks an entry by its place: in the easy or the full menu, its
    // group's row and its row inside the group (-1: the group's heading).
    bool openMenuEntry(bool fullMenu, int group, int entry);
    // Clicks at a point of the main window.
    bool clickMain(const QPoint &point);

    // Input on the display.
    bool click(const QPoint &screenPoint);
    // Turns the mouse wheel over a point: notches down (negative: up).
    bool scroll(const QPoint &screenPoint, int notches);
    bool key(const QString &keys);
    // One key pressed times times in a row.
    bool pressKey(const QString &key, int times);
    bool type(const QString &text);

    QList<Window> visibleWindows();
    Window mainWindow();
    Window loginDialog();

    QImage grab();
    // Whether a notice box ("Submitted", ...) shows: it is drawn in a colour
    // of its own.
    bool toastShown();
    // A region of the main window as it shows now.
    QImage area(const QRect &region);
    // True once two looks at the region, half a second or a second apart,
    // are the same.
    bool waitStill(const QRect &region = CONTENTS, int timeoutMs = 20000);
    // Runs action; true once the region differs from how it was before.
    bool regionChanges(const QRect &region, const std::function<bool()> &action,
                       int timeoutMs = 20000);
    // Saves the screen as <artefactsDir>/<name>.png; the path, or "".
    QString screenshot(const QString &name);
    // Clicks a group's heading until the row under it shows an entry.
    bool openMenuGroup(int group);
    // Chooses the side menu's top entry, which closes every open group;
    // true once it shows chosen.
    bool closeMenuGroups();

    // A box that took its key has gone within this long on a busy machine.
    static constexpr qint64 BOX_CLOSES_WITHIN_MS = 3000;
    // Main window sizes, as the console's documents fix them.
    static constexpr int MAIN_WIDTH = 1008;
    static constexpr int MAIN_HEIGHT = 730;
    static constexpr int LOGIN_WIDTH = 400;
    static constexpr int LOGIN_HEIGHT = 195;
    // Regions of the main window: the side menu under the logo, one entry
    // of MENU_ROW pixels a row, and the page beside it.
    static const QRect MENU;
    static const QRect CONTENTS;
    static constexpr int MENU_ROW = 40;

private:
    bool startXvfb();
    bool trustAgentCertificate();
    bool xdotool(const QStringList &arguments, QByteArray *output = nullptr);
    bool basicScreenShows();
    // The first message box shown that is not a "please wait" box; no id
    // when none is.
    Window messageBox();
    // Return to that window alone; false when it is gone.
    bool pressReturnAt(const QString &windowId);
    bool agentListShows();
    // Clicks a row of the side menu, then waits until the menu shows it
    // chosen (filled in the colour) and has stopped moving.
    bool chooseMenuRow(int row, QRgb chosen);
    // Clicks a row until the menu, still, shows what shown looks for; a
    // click the console dropped is made again.
    bool clickMenuRowUntil(int row, const std::function<bool(const QImage &)> &shown,
                           const QString &what);

    AgentFixture m_agent;
    QString m_artefacts;
    BoundChildProcess m_xvfb;
    std::unique_ptr<XDisplayReader> m_screen;
    std::unique_ptr<BoundChildProcess> m_console;
    QString m_display;
    quint16 m_port = 0;
    QString m_error;
    bool m_fullMenu = false;
    QString m_locale;
};
