/*
 * Creates the three chart windows, wires them to the shared data table and event transmitter, and
 * hands out plain pointers to them while keeping ownership.
 */
#include "logchart/LogChartWindows.h"

#include "logchart/DataLogGraph.h"
#include "logchart/EventLogGraphEvent.h"
#include "logchart/EventLogGraphWeek.h"

LogChartWindows::LogChartWindows(DataClassController *dataClasses, ViewEventTransmit *transmit)
    : m_event(std::make_unique<EventLogGraphEvent>()),
      m_week(std::make_unique<EventLogGraphWeek>()), m_voltage(std::make_unique<DataLogGraph>())
{
    m_event->dataController = dataClasses;
    m_event->transmit = transmit;
    m_event->init();
    m_week->dataController = dataClasses;
    m_week->transmit = transmit;
    m_week->init();
    m_voltage->dataController = dataClasses;
    m_voltage->init();
    m_voltage->transmit = transmit;
}

// Defined here because unique_ptr needs the complete window types to delete them, and the header
// only forward-declares them.
LogChartWindows::~LogChartWindows() = default;

QList<QPair<const char *, QObject *>> LogChartWindows::contextObjects() const
{
    // The pointers stay owned by this object, so they are valid only while it lives.
    return {{"eventLogGraphEvent", m_event.get()},
            {"eventLogGraphWeek", m_week.get()},
            {"dataLogGraph", m_voltage.get()}};
}

void LogChartWindows::closeAll()
{
    m_event->close();
    m_week->close();
    m_voltage->close();
}
