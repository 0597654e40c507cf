/*
 * Stores an event's payload value; deliveryDone() does nothing unless a subclass overrides it.
 */
#include "AbstractAppData.h"

AbstractAppData::AbstractAppData(QObject *parent) : QObject(parent) {}

AbstractAppData::AbstractAppData(const QVariant &data, QObject *parent)
    : QObject(parent), m_data(data)
{
}

void AbstractAppData::deliveryDone() {}
