/*
 * Carries an event's target, value and row index as a record that can be copied and streamed.
 * Copying goes through setValues and leaves the QObject parent out. The stream operators all end
 * in the two static functions, whose field order must stay the same on both sides.
 */
#include "EventData.h"

#include "RecordStreaming.h"

EventData::EventData(QObject *parent) : QObject(parent), target(""), value("") {}

EventData::EventData(const EventData &other, QObject *parent) : QObject(parent)
{
    setValues(other);
}

EventData::~EventData() = default;

EventData &EventData::operator=(const EventData &other)
{
    if (this != &other)
        setValues(other);
    return *this;
}

void EventData::setValues(const EventData &other)
{
    target = other.target;
    value = other.value;
    index = other.index;
}

QDataStream &EventData::setValuesFromDataStream(QDataStream &stream, const EventData *record)
{
    // A null pointer is written as a fresh record, so the reader always gets three fields.
    const EventData empty;
    const EventData &r = record ? *record : empty;
    return stream << r.target << r.value << qint32(r.index);
}

QDataStream &EventData::getValuesFromDataStream(QDataStream &stream, EventData *record)
{
    if (!record) {
        // With nowhere to put the values, the stream is marked corrupt and nothing is consumed
        // from it.
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    QString target, value;
    qint32 index = 0;
    RecordStreaming::readField(stream, target);
    RecordStreaming::readField(stream, value);
    RecordStreaming::readField(stream, index);
    // The record is changed only after all three reads have been made.
    record->target = target;
    record->value = value;
    record->index = index;
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const EventData &record)
{
    return EventData::setValuesFromDataStream(stream, &record);
}

QDataStream &operator<<(QDataStream &stream, const EventData *record)
{
    return EventData::setValuesFromDataStream(stream, record);
}

QDataStream &operator>>(QDataStream &stream, EventData &record)
{
    return EventData::getValuesFromDataStream(stream, &record);
}

QDataStream &operator>>(QDataStream &stream, EventData *record)
{
    return EventData::getValuesFromDataStream(stream, record);
}
