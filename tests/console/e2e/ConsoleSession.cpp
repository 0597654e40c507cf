#include "ConsoleSession.h"

#include "TrustedAgentCertificates.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The menu's selected entry and the login dialog's blue.
bool isMenuBlue(QRgb pixel)
{
    return qAbs(qRed(pixel) - 0x03) < 24 && qAbs(qGreen(pixel) - 0x50) < 24 &&
           qAbs(qBlue(pixel) - 0xbb) < 24;
}

// How much of a menu row must be filled in its colour for it to count as
// chosen: the rest is its text.
bool rowFilled(const QImage &menu, int row, QRgb colour)
{
    const int top = row * ConsoleSession::MENU_ROW + 4;
    int filled = 0;
    int seen = 0;
    for (int y = top; y < top + ConsoleSession::MENU_ROW - 8 && y < menu.height(); y += 2) {
        for (int x = 4; x < menu.width() - 4; x += 4) {
            const QRgb pixel = menu.pixel(x, y);
            filled += qAbs(qRed(pixel) - qRed(colour)) < 12 &&
                      qAbs(qGreen(pixel) - qGreen(colour)) < 12 &&
                      qAbs(qBlue(pixel) - qBlue(colour)) < 12;
            ++seen;
        }
    }
    return seen > 0 && filled * 2 > seen;
}

// A chosen group heading and a chosen entry of an open group.
constexpr QRgb HEADING_CHOSEN = 0x0350bb;
constexpr QRgb ENTRY_CHOSEN = 0x85cee3;

// Whether a menu row shows an entry of an open group: its caption is
// indented, so the row's start is one colour (white, or the chosen entry's),
// where a heading's caption begins.
bool rowShowsEntry(const QImage &menu, int row)
{
    const int top = row * ConsoleSession::MENU_ROW + 6;
    if (top + ConsoleSession::MENU_ROW - 12 > menu.height())
        return false;
    const QRgb first = menu.pixel(6, top);
    if (qGray(first) < 180)
        return false;
    for (int y = top; y < top + ConsoleSession::MENU_ROW - 12; ++y) {
        for (int x = 6; x < 24; ++x) {
            if (menu.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

} // namespace

const QRect ConsoleSession::MENU(0, 36, 200, 600);
const QRect ConsoleSession::CONTENTS(200, 0, 800, 700);

ConsoleSession::ConsoleSession(const QString &artefactsDir) : m_artefacts(artefactsDir) {}

ConsoleSession::~ConsoleSession()
{
    stopConsole();
    m_screen.reset();
    m_agent.stopAgent();
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(5000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(5000);
    }
}

bool ConsoleSession::startXvfb()
{
    // Xvfb picks the first free display itself; one that lost a race for a
    // display, or could not start for a passing reason, ends at once, and a
    // second one is tried before giving up.
    QString failures;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.kill();
            m_xvfb.waitForFinished(5000);
        }
        m_xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24",
                                              "-nolisten", "tcp", "-noreset"});
        if (!m_xvfb.waitForStarted(10000)) {
            failures += QStringLiteral("Xvfb did not start; ");
            continue;
        }
        // Xvfb writes its display number once it listens, which on a loaded
        // machine may take a while: read until the line is whole or Xvfb ends.
        QByteArray number;
        QElapsedTimer waited;
        waited.start();
        while (!number.contains('\n') && waited.elapsed() < 60000 &&
               m_xvfb.state() == QProcess::Running) {
            m_xvfb.waitForReadyRead(500);
            number += m_xvfb.readAllStandardOutput();
        }
        number = number.trimmed();
        if (!number.isEmpty()) {
            m_display = QStringLiteral(":") + QString::fromLatin1(number);
            m_screen = std::make_unique<XDisplayReader>(m_display);
            return true;
        }
        const bool running = m_xvfb.state() == QProcess::Running;
        failures += QStringLiteral("Xvfb gave no display number (%1 after %2 ms): %3; ")
                        .arg(running ? QStringLiteral("still running")
                                     : QStringLiteral("ended with %1").arg(m_xvfb.exitCode()))
                        .arg(waited.elapsed())
                        .arg(QString::fromLocal8Bit(m_xvfb.readAllStandardError().right(600)));
    }
    m_error = failures;
    return false;
}

bool ConsoleSession::start(const QString &scenario)
{
    return startXvfb() && startAgent(scenario) && startConsole();
}

bool ConsoleSession::startAgent(const QString &scenario)
{
    if (!m_agent.isValid())
        return false;
    m_port = AgentFixture::freeTcpPort();
    // The console server on the loopback interface's address; a stand-alone
    // agent that sends nothing to the network.
    const bool written = m_agent.writeConsoleSettings(m_port, {{"DATA_UPDATE_TIME", "5"}},
                                                      {{"BROADCAST_ADDRESS", "127.255.255.255"},
                                                       // The agent lists itself at every tick.
                                                       {"INTERVAL_GET_AGENT_LIST", "1000"}});
    if (!written) {
        m_error = QStringLiteral("agent settings not written");
        return false;
    }
    if (!m_agent.startWithSimulator(scenario)) {
        m_error =
            QStringLiteral("agent did not start: ") + QString::fromLocal8Bit(m_agent.agentOutput());
        return false;
    }
    return trustAgentCertificate();
}

bool ConsoleSession::trustAgentCertificate()
{
    // As an administrator would: the certificate the agent made at its first
    // start, copied into the console's trusted folder.
    QString certificate;
    const bool found = waitUntil(
        [&] {
            QDirIterator it(m_agent.root(), {"ConsoleServerCertificate.pem"}, QDir::Files,
                            QDirIterator::Subdirectories);
            if (it.hasNext())
                certificate = it.next();
            return !certificate.isEmpty();
        },
        20000);
    const QString trusted = TrustedAgentCertificates::folder();
    QFile::remove(trusted + QStringLiteral("/agent.pem"));
    if (!found || !QDir().mkpath(trusted) ||
        !QFile::copy(certificate, trusted + QStringLiteral("/agent.pem"))) {
        m_error = QStringLiteral("agent certificate not found or not copied");
        return false;
    }
    return true;
}

bool ConsoleSession::startConsole()
{
    m_console = std::make_unique<BoundChildProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VYX_ROOT", m_agent.root());
    environment.insert("DISPLAY", m_display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QT_QUICK_BACKEND", "software");
    environment.insert("LANGUAGE", m_locale.isEmpty() ? QStringLiteral("en") : m_locale.left(2));
    environment.insert("LC_ALL",
                       m_locale.isEmpty() ? QStringLiteral("C.UTF-8") : m_locale + ".UTF-8");
    m_console->setProcessEnvironment(environment);
    m_console->setProcessChannelMode(QProcess::MergedChannels);
    m_console->setStandardOutputFile(m_agent.root() + "/console.out");
    m_console->start(QStringLiteral(MONIVO_PROGRAM), QStringList());
    if (!m_console->waitForStarted(10000)) {
        m_error = QStringLiteral("console did not start");
        return false;
    }
    if (!waitUntil([&] { return !mainWindow().id.isEmpty(); }, 30000)) {
        m_error = QStringLiteral("console window did not show");
        return false;
    }
    return true;
}

QByteArray ConsoleSession::consoleOutput() const
{
    QFile output(m_agent.root() + "/console.out");
    return output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray();
}

void ConsoleSession::stopConsole()
{
    if (!m_console || m_console->state() == QProcess::NotRunning)
        return;
    m_console->terminate();
    if (!m_console->waitForFinished(5000))
        m_console->kill();
    m_console->waitForFinished(5000);
}

bool ConsoleSession::xdotool(const QStringList &arguments, QByteArray *output)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    // A bound, not a wait: xdotool ends at once unless the machine is very busy.
    if (!tool.waitForFinished(30000)) {
        qWarning().noquote() << "xdotool" << arguments.join(' ') << "did not end in 30 s";
        tool.kill();
        tool.waitForFinished(1000);
        return false;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        qWarning().noquote() << "xdotool" << arguments.join(' ')
                             << "failed:" << tool.readAllStandardError().trimmed();
    if (output)
        *output = tool.readAllStandardOutput();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QList<ConsoleSession::Window> ConsoleSession::visibleWindows()
{
    QList<Window> windows;
    if (!m_screen)
        return windows;
    for (const XDisplayReader::Window &window : m_screen->visibleWindows())
        windows.append({QString::number(window.id), window.name, window.geometry, window.role});
    return windows;
}

ConsoleSession::Window ConsoleSession::mainWindow()
{
    for (const Window &window : visibleWindows()) {
        if (window.geometry.width() == MAIN_WIDTH && window.geometry.height() == MAIN_HEIGHT)
            return window;
    }
    return Window();
}

ConsoleSession::Window ConsoleSession::loginDialog()
{
    for (const Window &window : visibleWindows()) {
        if (window.geometry.width() == LOGIN_WIDTH && window.geometry.height() == LOGIN_HEIGHT)
            return window;
    }
    return Window();
}

bool ConsoleSession::toastShown()
{
    const QImage screen = grab().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < screen.height(); y += 2) {
        const QRgb *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); x += 2)
            count += qRgb(0xC2, 0xD4, 0xF4) == (line[x] | 0xff000000u);
    }
    return count > 2000;
}

QImage ConsoleSession::grab()
{
    return m_screen ? m_screen->grab() : QImage();
}

QImage ConsoleSession::area(const QRect &region)
{
    const Window main = mainWindow();
    if (main.id.isEmpty())
        return QImage();
    return m_screen->grab(region.translated(main.geometry.topLeft()));
}

bool ConsoleSession::waitStill(const QRect &region, int timeoutMs)
{
    // A text field's cursor blinks every half second, and looks half a
    // second apart may catch it on and off every time: a look that matches
    // the one a second before counts as well.
    QImage last;
    QImage beforeLast;
    return waitUntil(
        [&] {
            const QImage now = area(region);
            const bool still = !now.isNull() && (now == last || now == beforeLast);
            beforeLast = last;
            last = now;
            return still;
        },
        timeoutMs, 500);
}

bool ConsoleSession::regionChanges(const QRect &region, const std::function<bool()> &action,
                                   int timeoutMs)
{
    const QImage before = area(region);
    if (before.isNull() || !action())
        return false;
    return waitUntil(
        [&] {
            const QImage now = area(region);
            return !now.isNull() && now != before;
        },
        timeoutMs);
}

QString ConsoleSession::screenshot(const QString &name)
{
    const QImage shot = grab();
    QDir().mkpath(m_artefacts);
    const QString path = m_artefacts + QLatin1Char('/') + name + QStringLiteral(".png");
    return !shot.isNull() && shot.save(path, "PNG") ? path : QString();
}

bool ConsoleSession::click(const QPoint &screenPoint)
{
    // One invocation: the pointer moves, settles, then the button goes.
    return xdotool({"mousemove", QString::number(screenPoint.x()), QString::number(screenPoint.y()),
                    "sleep", "0.2", "click", "1"});
}

bool ConsoleSession::scroll(const QPoint &screenPoint, int notches)
{
    // Buttons 4 and 5 are the wheel's turns up and down.
    return notches == 0 ||
           xdotool({"mousemove", QString::number(screenPoint.x()), QString::number(screenPoint.y()),
                    "sleep", "0.2", "click", "--repeat", QString::number(qAbs(notches)), "--delay",
                    "50", notches < 0 ? "4" : "5"});
}

bool ConsoleSession::clickMain(const QPoint &point)
{
    const Window main = mainWindow();
    return !main.id.isEmpty() && click(main.geometry.topLeft() + point);
}

bool ConsoleSession::key(const QString &keys)
{
    return xdotool({"key", "--clearmodifiers", keys});
}

bool ConsoleSession::pressKey(const QString &key, int times)
{
    return times <= 0 || xdotool({"key", "--clearmodifiers", "--repeat-delay", "20", "--repeat",
                                  QString::number(times), key});
}

bool ConsoleSession::type(const QString &text)
{
    // "--" first, so that a text such as "-5" is typed, not read as an option.
    return xdotool({"type", "--delay", "30", "--", text});
}

bool ConsoleSession::basicScreenShows()
{
    const Window main = mainWindow();
    if (main.id.isEmpty())
        return false;
    const QImage shot = grab();
    if (shot.isNull())
        return false;
    // The side menu shows its selected entry in blue below the logo; the
    // agent list has no such column.
    const QRect menu(main.geometry.x(), main.geometry.y() + 40, 200, main.geometry.height() - 40);
    int blue = 0;
    for (int y = menu.top(); y < menu.bottom() && y < shot.height(); y += 2)
        for (int x = menu.left(); x < menu.right() && x < shot.width(); x += 2)
            blue += isMenuBlue(shot.pixel(x, y));
    return blue > 300;
}

bool ConsoleSession::agentListShows()
{
    return !mainWindow().id.isEmpty() && !basicScreenShows();
}

bool ConsoleSession::waitForBasicScreen(int timeoutMs)
{
    // A logon always starts with the easy menu.
    m_fullMenu = false;
    return waitUntil([&] { return loginDialog().id.isEmpty() && basicScreenShows(); }, timeoutMs,
                     500);
}

bool ConsoleSession::waitForAgentList(int timeoutMs)
{
    return waitUntil([&] { return agentListShows(); }, timeoutMs, 500);
}

bool ConsoleSession::waitForAgentRow(int timeoutMs)
{
    return waitUntil(
        [&] {
            const Window main = mainWindow();
            const QImage shot = main.id.isEmpty() ? QImage() : grab();
            if (shot.isNull() || basicScreenShows())
                return false;
            // The first row's texts, under the table's header.
            const QRect row(main.geometry.x() + 20, main.geometry.y() + 68, 900, 22);
            int dark = 0;
            for (int y = row.top(); y < row.bottom() && y < shot.height(); ++y)
                for (int x = row.left(); x < row.right() && x < shot.width(); x += 2)
                    dark += qGray(shot.pixel(x, y)) < 110;
            return dark > 40;
        },
        timeoutMs, 500);
}

bool ConsoleSession::openLoginDialog(int timeoutMs)
{
    if (!waitForAgentRow(timeoutMs)) {
        m_error = QStringLiteral("the agent list showed no agent");
        return false;
    }
    // A row shows once the list's first refresh has found the local agent;
    // clicking an empty table opens nothing, so click until the dialog shows.
    const QPoint firstRow(100, 41 + 25 + 15);
    return waitUntil(
        [&] {
            if (!loginDialog().id.isEmpty())
                return true;
            clickMain(firstRow);
            return waitUntil([&] { return !loginDialog().id.isEmpty(); }, 1000, 200);
        },
        timeoutMs, 500);
}

bool ConsoleSession::submitLogin(const QString &loginId, const QString &password)
{
    const Window dialog = loginDialog();
    if (dialog.id.isEmpty()) {
        m_error = QStringLiteral("no login dialog");
        return false;
    }
    const QPoint origin = dialog.geometry.topLeft();
    return click(origin + QPoint(240, 106)) && key("ctrl+a") && type(loginId) &&
           click(origin + QPoint(240, 138)) && key("ctrl+a") && type(password) &&
           click(origin + QPoint(250, 170));
}

bool ConsoleSession::logOn(const QString &loginId, const QString &password)
{
    if (!openLoginDialog()) {
        m_error = QStringLiteral("the agent list never offered the local agent");
        return false;
    }
    if (!submitLogin(loginId, password))
        return false;
    if (!waitForBasicScreen()) {
        m_error = QStringLiteral("the basic screen did not show");
        return false;
    }
    return true;
}

bool ConsoleSession::openMenu(int row)
{
    // The menu column starts under the logo; each entry is one line.
    return clickMain(MENU.topLeft() + QPoint(100, MENU_ROW / 2 + row * MENU_ROW));
}

qint64 ConsoleSession::monotonicMs()
{
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

QString ConsoleSession::inputDroppedSince(qint64 sinceMs, const QString &kind) const
{
    static const QRegularExpression dropped(
        QStringLiteral("UserInputDropper: dropped (\\S+) at (\\d+) ms"));
    QDirIterator logs(m_agent.rooted(QStringLiteral("/var/lib/KAVEX/VYX/1.0/LOG")),
                      {QStringLiteral("QLog_Monivo_*.log")}, QDir::Files);
    while (logs.hasNext()) {
        QFile log(logs.next());
        if (!log.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : log.readAll().split('\n')) {
            const QRegularExpressionMatch match = dropped.match(QString::fromUtf8(line));
            if (match.hasMatch() && match.captured(2).toLongLong() >= sinceMs &&
                match.captured(1).contains(kind))
                return QString::fromUtf8(line);
        }
    }
    return QString();
}

bool ConsoleSession::clickMenuRowUntil(int row, const std::function<bool(const QImage &)> &shown,
                                       const QString &what)
{
    // A group opens with an animation, and on a loaded machine the console
    // may take its time to take the click at all: the next row is clicked
    // only once this one shows what it should and the menu has stopped
    // moving. A request of the console that outlasts its wait box's delay
    // drops the input made meanwhile (its log says when): such a click is
    // made again, and so is one after which nothing was shown for 10 s (a
    // heading click only opens its group and an entry's only chooses it, so
    // a second click changes nothing the first one did).
    constexpr int kMaxClicks = 5;
    constexpr int kClickAnswerMs = 10000;
    QStringList drops;
    for (int clicks = 1;; ++clicks) {
        const qint64 clickedMs = monotonicMs();
        if (!openMenu(row))
            return false;
        bool dropped = false;
        QImage last;
        const bool done = waitUntil(
            [&] {
                const QImage now = area(MENU);
                const bool still = !now.isNull() && now == last && shown(now);
                last = now;
                if (still)
                    return true;
                const QString drop = inputDroppedSince(clickedMs);
                dropped = !drop.isEmpty();
                if (dropped)
                    drops << drop;
                return dropped;
            },
            kClickAnswerMs, 250);
        if (done && !dropped)
            return true;
        if (clicks == kMaxClicks)
            break;
        if (dropped)
            qInfo("menu row %d: the console dropped the click (%s); clicked again", row,
                  qPrintable(drops.last()));
        else
            qInfo("menu row %d: not shown %s %d ms after the click; clicked again", row,
                  qPrintable(what), kClickAnswerMs);
    }
    m_error = QStringLiteral("menu row %1 was not shown %2 after %3 clicks (%4 clicks dropped by "
                             "the console's request waits: %5)")
                  .arg(row)
                  .arg(what)
                  .arg(kMaxClicks)
                  .arg(drops.size())
                  .arg(drops.join(QStringLiteral("; ")));
    m_error += QStringLiteral("; on screen: ") +
               screenshot(QStringLiteral("menu_row_%1_not_%2").arg(row).arg(what));
    return false;
}

bool ConsoleSession::chooseMenuRow(int row, QRgb chosen)
{
    return clickMenuRowUntil(
        row, [&](const QImage &menu) { return rowFilled(menu, row, chosen); },
        QStringLiteral("chosen"));
}

bool ConsoleSession::openMenuGroup(int group)
{
    return clickMenuRowUntil(
        group, [&](const QImage &menu) { return rowShowsEntry(menu, group + 1); },
        QStringLiteral("open"));
}

namespace {

// Where an entry sits: in the full or the easy menu, its group's row and
// its own row inside the group (-1: the group's heading is the entry).
struct MenuEntry
{
    const char *screenId;
    bool fullMenu;
    int group;
    int entry;
};

const MenuEntry MENU_ENTRIES[] = {
    {"SCREEN_ID_TOP", false, 1, -1},
    {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY", false, 2, 0},
    {"SCREEN_ID_LOGOFF", false, 3, -1},
    {"SCREEN_ID_VERSION_INFO", false, 4, 0},
    {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING", true, 2, 0},
    {"SCREEN_ID_OPTION_SETTING", true, 2, 1},
    {"SCREEN_ID_SCRIPT_SETTING", true, 3, 0},
    {"SCREEN_ID_SCHEDULE_REGISTER", true, 4, 0},
    {"SCREEN_ID_SCHEDULE_SETTING", true, 4, 1},
    {"SCREEN_ID_EVENT_LOG", true, 5, 0},
    {"SCREEN_ID_DATA_LOG", true, 5, 1},
    {"SCREEN_ID_ACTION_SETTING", true, 6, 0},
    {"SCREEN_ID_UPS_STARTUP_SETTING", true, 7, 0},
    {"SCREEN_ID_UPS_SETTING", true, 8, 0},
    {"SCREEN_ID_COMMUNICATION_SETTINGS", true, 8, 1},
    {"SCREEN_ID_MANUAL_OPERATE", true, 8, 2},
    {"SCREEN_ID_COMMAND_SEND", true, 8, 3},
    {"SCREEN_ID_USER_ACCESS_RIGHTS_SETTING", true, 8, 4},
    {"SCREEN_ID_SYNCHRONIZATION_SETTING", true, 8, 5},
    {"SCREEN_ID_SYSTEM_INFO", true, 10, 2},
    {"SCREEN_ID_ADMINISTRATOR_INFO", true, 10, 3},
};

} // namespace

bool ConsoleSession::openScreen(const QString &screenId)
{
    const MenuEntry *found = nullptr;
    for (const MenuEntry &entry : MENU_ENTRIES) {
        if (screenId == QLatin1String(entry.screenId))
            found = &entry;
    }
    if (!found) {
        m_error = QStringLiteral("no menu entry for ") + screenId;
        return false;
    }
    return openMenuEntry(found->fullMenu, found->group, found->entry);
}

bool ConsoleSession::openMenuEntry(bool fullMenu, int group, int entry)
{
    // The first row switches between the two menus and shows the top page;
    // the console drops a click made while the page still asks the agent,
    // so the next one waits until the page is still.
    if (fullMenu != m_fullMenu) {
        if (!regionChanges(
                MENU, [&] { return openMenu(0); }, 30000) ||
            !waitStill(MENU) || !waitStill(CONTENTS)) {
            m_error = QStringLiteral("the menu did not switch");
            return false;
        }
        m_fullMenu = fullMenu;
    }
    // A heading without entries shows its page, and shows chosen once the
    // page shows; one with entries opens its group, and its entry shows
    // chosen (with the heading) once the entry's page shows.
    if (entry < 0)
        return chooseMenuRow(group, HEADING_CHOSEN);
    return openMenuGroup(group) && chooseMenuRow(group + 1 + entry, ENTRY_CHOSEN) &&
           chooseMenuRow(group, HEADING_CHOSEN);
}

bool ConsoleSession::openPage(const QString &screenId, const QRect &contents)
{
    return openScreen(screenId) && waitStill(contents);
}

bool ConsoleSession::closeMenuGroups()
{
    return chooseMenuRow(1, HEADING_CHOSEN);
}

bool ConsoleSession::logOff()
{
    // The log-off entry is back in its own row once every group is closed.
    if (!closeMenuGroups())
        return false;
    const int row = m_fullMenu ? 9 : 3;
    if (!openMenu(row))
        return false;
    m_fullMenu = false;
    if (!waitForAgentList()) {
        m_error = QStringLiteral("the agent list did not show again");
        return false;
    }
    return true;
}

bool ConsoleSession::restartConsole(const QString &locale)
{
    stopConsole();
    setLocale(locale);
    return startConsole() && logOn();
}

void ConsoleSession::addLanguageRows()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("tag");
    QTest::newRow("English") << QString() << QStringLiteral("en");
    QTest::newRow("Japanese") << QStringLiteral("ja_JP") << QStringLiteral("ja");
    QTest::newRow("Chinese") << QStringLiteral("zh_CN") << QStringLiteral("zh");
}

bool ConsoleSession::waitBoxShows() const
{
    if (!m_screen)
        return false;
    for (const XDisplayReader::Window &window : m_screen->visibleWindows()) {
        if (window.role == QLatin1String(WAIT_BOX_ROLE))
            return true;
    }
    return false;
}

ConsoleSession::Window ConsoleSession::messageBox()
{
    for (const Window &window : visibleWindows()) {
        const QSize size = window.geometry.size();
        // A window without a name is gone again (a tool tip that closed
        // before its name was read) or not yet titled.
        if (size == QSize(MAIN_WIDTH, MAIN_HEIGHT) || size == QSize(LOGIN_WIDTH, LOGIN_HEIGHT) ||
            size.width() <= 50 || window.name.isEmpty())
            continue;
        // The console's "please wait" box bears the title of every box, but
        // the answer comes only after it.
        if (window.role != QLatin1String(WAIT_BOX_ROLE))
            return window;
    }
    return Window();
}

QString ConsoleSession::waitForMessageBox(int timeoutMs)
{
    Window box;
    waitUntil(
        [&] {
            box = messageBox();
            return !box.id.isEmpty();
        },
        timeoutMs, 300);
    return box.name;
}

bool ConsoleSession::closeMessageBox(int timeoutMs)
{
    const Window box = messageBox();
    if (box.id.isEmpty())
        return key("Return");
    // A busy console's box may not have the focus yet when the key comes:
    // the key goes to the box itself, again when the box is still there a
    // while later.
    QElapsedTimer sincePress;
    return waitUntil(
        [&] {
            if (messageBox().id != box.id)
                return true;
            if (!sincePress.isValid() || sincePress.hasExpired(BOX_CLOSES_WITHIN_MS)) {
                pressReturnAt(box.id);
                sincePress.start();
            }
            return false;
        },
        timeoutMs, 250);
}

bool ConsoleSession::pressReturnAt(const QString &windowId)
{
    // One invocation: a box gone meanwhile fails the focus, and the key
    // never reaches the window under it.
    return xdotool({"windowfocus", windowId, "key", "--clearmodifiers", "Return"});
}

bool ConsoleSession::closeMessageBoxes(int timeoutMs)
{
    return waitUntil(
        [&] {
            const Window box = messageBox();
            if (box.id.isEmpty())
                return !waitBoxShows();
            // The keys to the box itself, not to the page under it.
            pressReturnAt(box.id);
            return false;
        },
        timeoutMs, 500);
}
