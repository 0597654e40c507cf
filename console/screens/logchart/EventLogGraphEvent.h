#pragma once

#include "logchart/EventChartWindow.h"

#include <QMap>
#include <QStringList>

QT_CHARTS_BEGIN_NAMESPACE
class QBarCategoryAxis;
class QBarSet;
class QHorizontalStackedBarSeries;
QT_CHARTS_END_NAMESPACE

// The event-type chart: one horizontal bar per power-event type, its length
// the number of events of that type in the last one to four weeks.
class EventLogGraphEvent : public EventChartWindow
{
    Q_OBJECT
public:
    explicit EventLogGraphEvent(QWidget *parent = nullptr);

    void init();
    // The screen has sent the request; draws week index and type entry,
    // then shows the boxes' first entries.
    Q_INVOKABLE void showGraph1(int week, int type);
    // Reads the stored counts.
    void initGraphData();
    void createGraph(int week, int type);
    int getGraphMaxValue() const;

    // What the last drawing shows, bar by bar from the top.
    QMap<QString, int> drawnCounts() const;

public slots:
    void reloadGraph(bool checked = false);

private:
    void clearBarSet();
    void initBarSet(const QString &name, int value);

    QtCharts::QBarCategoryAxis *m_categoryAxis = nullptr;
    QtCharts::QCategoryAxis *m_valueAxis = nullptr;
    QtCharts::QHorizontalStackedBarSeries *m_series = nullptr;
    QtCharts::QBarSet *m_barSet = nullptr;
    // Bottom bar first: the event box's order reversed.
    QStringList m_eventNameList;
    QMap<QString, int> m_eventCountMap;
};
