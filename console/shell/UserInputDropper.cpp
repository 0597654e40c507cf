#include "UserInputDropper.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    // Made from a key press by the shortcut map, never spontaneous.
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
        // What the console's own code sends on is not the user's.
        return event->spontaneous();
    default:
        return false;
    }
}

} // namespace

UserInputDropper::UserInputDropper()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

UserInputDropper::~UserInputDropper()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool UserInputDropper::eventFilter(QObject *, QEvent *event)
{
    return isUserInput(event);
}
