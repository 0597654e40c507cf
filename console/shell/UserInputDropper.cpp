#include "UserInputDropper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEvent>

namespace {

bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    // Made from a key press by the shortcut map, never spontaneous.
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    // What starts an act. The end of one (a release) goes through: without
    // its press it does nothing, and after a press taken before the request
    // it ends that press instead of leaving a control held.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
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

bool UserInputDropper::eventFilter(QObject *watched, QEvent *event)
{
    if (!isUserInput(event))
        return false;
    // On the monotonic clock, to be set against the request waits' times.
    QElapsedTimer now;
    now.start();
    qWarning().nospace() << "UserInputDropper: dropped " << event->type() << " at "
                         << now.msecsSinceReference() << " ms " << watched;
    return true;
}
