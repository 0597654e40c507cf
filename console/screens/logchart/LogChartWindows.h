#pragma once

#include <QList>
#include <QPair>

#include <memory>

class DataClassController;
class DataLogGraph;
class EventLogGraphEvent;
class EventLogGraphWeek;
class QObject;
class ViewEventTransmit;

// The three chart windows of the log screens, built once for the main view:
// hidden top-level windows that QML opens under their context names.
class LogChartWindows
{
public:
    LogChartWindows(DataClassController *dataClasses, ViewEventTransmit *transmit);
    ~LogChartWindows();

    // Context name and window, for the main view to publish.
    QList<QPair<const char *, QObject *>> contextObjects() const;
    // Back on the agent list: no chart of the agent left stays open.
    void closeAll();

    EventLogGraphEvent *eventTypes() const { return m_event.get(); }
    EventLogGraphWeek *perDay() const { return m_week.get(); }
    DataLogGraph *voltage() const { return m_voltage.get(); }

private:
    std::unique_ptr<EventLogGraphEvent> m_event;
    std::unique_ptr<EventLogGraphWeek> m_week;
    std::unique_ptr<DataLogGraph> m_voltage;
};
