#pragma once

#include <QByteArray>
#include <QEvent>
#include <QLatin1String>

class AbstractAppData;

// The one event type of the console's framework: a target name, an event or
// command id, an optional payload, the sender's name and how it is delivered.
// The event keeps its own copies of the three names, so a caller's temporary
// text may go away while the event, or a copy of it, still exists. The
// payload is not owned: destroying an event leaves it alone.
class AbstractAppEvent : public QEvent
{
public:
    enum DeliveryMode
    {
        SEND = 1, // delivered synchronously
        POST = 2  // queued on the event loop
    };

    AbstractAppEvent(QLatin1String target, QLatin1String eventId, AbstractAppData *payload,
                     QLatin1String sender, int mode);
    explicit AbstractAppEvent(AbstractAppEvent *other);
    ~AbstractAppEvent() override;

    // Copies nothing; events are copied with the constructor only.
    AbstractAppEvent &operator=(const AbstractAppEvent &other);
    bool Copy(const AbstractAppEvent &other);

    static QEvent::Type custom_type();

    QLatin1String targetName() const { return view(m_target); }
    QLatin1String eventId() const { return view(m_eventId); }
    QLatin1String senderName() const { return view(m_sender); }
    AbstractAppData *appData() const { return m_payload; }
    int mode() const { return m_mode; }

    void deleteAppData();

private:
    static QLatin1String view(const QByteArray &bytes)
    {
        return QLatin1String(bytes.constData(), bytes.size());
    }

    QByteArray m_target;
    QByteArray m_eventId;
    AbstractAppData *m_payload;
    QByteArray m_sender;
    int m_mode;
};
