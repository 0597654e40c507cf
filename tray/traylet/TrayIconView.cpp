/*
 * Keeps two state numbers and derives the icon, tooltip and menu from them. The setters store a
 * value and then call updateTrayIconDisplay(), setMenuDisplay() or both, so the display rules stay
 * in those two methods. init() must come first, because it creates the actions that
 * setMenuDisplay() uses without a null check. Menu clicks leave as signals and change no state
 * here. Event balloons take a separate path through balloonFor() and do not touch the state.
 */
#include "TrayIconView.h"

#include "EventMessages.h"
#include "TrayConstants.h"
#include "TrayletStates.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QtDebug>

#include <cstdio>

namespace {

struct Display
{
    // Holds the untranslated key; tr() looks it up each time the display is updated.
    const char *tooltip;
    // A pointer, so the tables can be built before the image strings they refer to have been
    // constructed.
    const QString *image;
};

// By UPS display state, while the agent runs.
const Display kRunningDisplays[] = {
    {QT_TRANSLATE_NOOP("TrayIconView", "UPS_COMMUNICATION_ERROR"), &ICON_IMAGE_CONNECT_ERROR},
    {QT_TRANSLATE_NOOP("TrayIconView", "UPS_NORMAL_RUN"), &ICON_IMAGE_NORMAL_RUN},
    {QT_TRANSLATE_NOOP("TrayIconView", "UPS_BACKUP_RUN"), &ICON_IMAGE_BACKUP_RUN},
    {QT_TRANSLATE_NOOP("TrayIconView", "UPS_ABNORMAL"), &ICON_IMAGE_HW_ABNORMAL},
};
const Display kStoppedDisplay = {QT_TRANSLATE_NOOP("TrayIconView", "SERVICE_STOP"),
                                 &ICON_IMAGE_SERVICE_STOP};

// The informational events that still make a balloon.
bool isShownInformation(int id)
{
    return id >= 1001 && id <= 1004;
}

// Each thousand is one severity: 1003 is information, 2500 a warning, 3000 critical. Ids outside
// 1000 to 3999 get no icon.
QSystemTrayIcon::MessageIcon iconForEvent(int id)
{
    if (id >= 1000 && id <= 1999)
        return QSystemTrayIcon::Information;
    if (id >= 2000 && id <= 2999)
        return QSystemTrayIcon::Warning;
    if (id >= 3000 && id <= 3999)
        return QSystemTrayIcon::Critical;
    return QSystemTrayIcon::NoIcon;
}

} // namespace

TrayIconView::TrayIconView(QObject *parent) : QSystemTrayIcon(parent) {}

TrayIconView::~TrayIconView()
{
    // setContextMenu() does not take ownership, and the menu has no parent, so it is deleted here.
    // The actions are children of this object.
    delete menu;
}

void TrayIconView::init()
{
    createTrayIconContext();
}

void TrayIconView::createTrayIconContext()
{
    actions.insert(MENU_AGENT_START, new QAction(tr("AgentStart"), this));
    actions.insert(MENU_AGENT_STOP, new QAction(tr("AgentStop"), this));
    connect(actions.value(MENU_AGENT_START), &QAction::triggered, this,
            &TrayIconView::actAgetStart);
    connect(actions.value(MENU_AGENT_STOP), &QAction::triggered, this, &TrayIconView::actAgentStop);
    menu = new QMenu;
    linkLine = new QAction(this);
    linkLine->setEnabled(false);
    linkLine->setVisible(false);
    menu->addAction(linkLine);
    menu->addAction(actions.value(MENU_AGENT_START));
    menu->addAction(actions.value(MENU_AGENT_STOP));
    setContextMenu(menu);
    // The setters skip unchanged values, so the initial state has to be drawn explicitly.
    setMenuDisplay();
    updateTrayIconDisplay();
}

void TrayIconView::execShow()
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        show();
        return;
    }
    // The windows and the rest keep working without the icon.
    const char *notice = "Traylet: no system tray is available; the tray icon is not shown";
    qWarning("[TrayIcon] %s", notice);
    std::fprintf(stderr, "%s\n", notice);
}

void TrayIconView::setServiceStatus(int state)
{
    if (state == sentrelState)
        return;
    sentrelState = state;
    setMenuDisplay();
    updateTrayIconDisplay();
}

void TrayIconView::setUPSStatus(int state)
{
    if (state == upsState)
        return;
    upsState = state;
    updateTrayIconDisplay();
}

// Locking disables both entries. State changes made meanwhile are still stored, and unlocking
// applies the latest one through setMenuDisplay().
void TrayIconView::setServiceCtrlMenuAvailable(bool available)
{
    menuAvailable = available;
    if (available) {
        setMenuDisplay();
        return;
    }
    for (QAction *action : qAsConst(actions))
        action->setEnabled(false);
}

QString TrayIconView::showPipesHeldElsewhere()
{
    return showLinkProblem(tr("PIPES_HELD_BY_ANOTHER_TRAY_ICON"));
}

QString TrayIconView::showPipeRefused(const QString &path, const QString &error)
{
    return showLinkProblem(tr("PIPE_OPEN_FAILED %1: %2").arg(path, error));
}

void TrayIconView::showLinked()
{
    // Before init() there is no line to hide.
    if (!linkLine)
        return;
    linkLine->setText(QString());
    linkLine->setVisible(false);
}

QString TrayIconView::linkProblem() const
{
    return linkLine && linkLine->isVisible() ? linkLine->text() : QString();
}

QString TrayIconView::showLinkProblem(const QString &text)
{
    if (linkLine) {
        linkLine->setText(text);
        linkLine->setVisible(true);
    }
    return text;
}

void TrayIconView::setMenuDisplay()
{
    // Without this check, a status message during a shutdown would enable an entry again.
    if (!menuAvailable)
        return;
    const bool running = sentrelState == SENTREL_RUNNING;
    actions.value(MENU_AGENT_START)->setEnabled(!running);
    actions.value(MENU_AGENT_STOP)->setEnabled(running);
}

void TrayIconView::updateTrayIconDisplay()
{
    const int displays = int(sizeof(kRunningDisplays) / sizeof(kRunningDisplays[0]));
    const Display *display = &kStoppedDisplay;
    // With four entries, a UPS state of 4 or -1 falls back to the stopped display instead of
    // reading past the table.
    if (sentrelState == SENTREL_RUNNING && upsState >= 0 && upsState < displays)
        display = &kRunningDisplays[upsState];
    setToolTip(tr(display->tooltip));
    setIcon(QIcon(*display->image));
}

void TrayIconView::showPopupMessage(int id, const QString &text)
{
    const Balloon balloon = balloonFor(id, text);
    if (balloon.message.isEmpty())
        return;
    showMessage(QString(), balloon.message, balloon.icon, kBalloonMs);
}

TrayIconView::Balloon TrayIconView::balloonFor(int id, const QString &text)
{
    // Ids of zero or below carry finished text, which is shown unchanged and without an icon.
    if (id <= 0)
        return {text, QSystemTrayIcon::NoIcon};
    return {getEventMessage(id, text), iconForEvent(id)};
}

QString TrayIconView::getEventMessage(int id, const QString &detail)
{
    // Ids 1001 to 1004 pass; 1000, 1005 and 500 give an empty text, which showPopupMessage() takes
    // as no balloon.
    if (id < 2000 && !isShownInformation(id))
        return QString();
    const QString pattern = getMessagePattern(id);
    if (!pattern.isEmpty())
        return pattern.arg(detail);
    // An event without a pattern still shows up: id 4000 with detail "x" gives "EventID :4000 x".
    return QStringLiteral("EventID :%1 %2").arg(id).arg(detail);
}

void TrayIconView::actAgetStart()
{
    emit signalSentrelStart();
}

void TrayIconView::actAgentStop()
{
    emit signalSentrelStop();
}
