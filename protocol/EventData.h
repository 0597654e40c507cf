#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QObject>
#include <QString>

// What a console view hands to an action with an event.
class EventData : public QObject
{
    Q_OBJECT
public:
    explicit EventData(QObject *parent = nullptr);
    EventData(const EventData &other, QObject *parent = nullptr);
    ~EventData() override;

    EventData &operator=(const EventData &other);
    void setValues(const EventData &other);

    static QDataStream &setValuesFromDataStream(QDataStream &stream, const EventData *record);
    static QDataStream &getValuesFromDataStream(QDataStream &stream, EventData *record);

    // Declaration order is the stream order.
    QString target;   // the screen id, or the name a list event gives
    QString value;    // the event's data text
    qint32 index = 0; // row of a list event, else 0
};

QDataStream &operator<<(QDataStream &stream, const EventData &record);
QDataStream &operator<<(QDataStream &stream, const EventData *record);
QDataStream &operator>>(QDataStream &stream, EventData &record);
QDataStream &operator>>(QDataStream &stream, EventData *record);

Q_DECLARE_METATYPE(EventData)
