/*
 * Builds the framework's events and the copies used for queued delivery. A copy has its own name
 * fields but points to the same payload, so the payload may be released through only one of them.
 */
#include "AbstractAppEvent.h"

#include "AbstractAppData.h"

namespace {
QByteArray bytesOf(QLatin1String text)
{
    return QByteArray(text.data(), text.size());
}
} // namespace

AbstractAppEvent::AbstractAppEvent(QLatin1String target, QLatin1String eventId,
                                   AbstractAppData *payload, QLatin1String sender, int mode)
    : QEvent(custom_type()), m_target(bytesOf(target)), m_eventId(bytesOf(eventId)),
      m_payload(payload), m_sender(bytesOf(sender)), m_mode(mode)
{
}

AbstractAppEvent::AbstractAppEvent(AbstractAppEvent *other)
    : QEvent(custom_type()), m_target(other->m_target), m_eventId(other->m_eventId),
      m_payload(other->m_payload), m_sender(other->m_sender), m_mode(other->m_mode)
{
}

AbstractAppEvent::~AbstractAppEvent() = default;

AbstractAppEvent &AbstractAppEvent::operator=(const AbstractAppEvent &other)
{
    Q_UNUSED(other)
    return *this;
}

bool AbstractAppEvent::Copy(const AbstractAppEvent &other)
{
    Q_UNUSED(other)
    return true;
}

QEvent::Type AbstractAppEvent::custom_type()
{
    // Registered once, at the first call, because each registration yields a different type. The
    // 1001 is a preference: Qt picks another free number when it is taken.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType(1001));
    return type;
}

void AbstractAppEvent::deleteAppData()
{
    delete m_payload;
    // Cleared so that a second call on this event deletes nothing.
    m_payload = nullptr;
}
