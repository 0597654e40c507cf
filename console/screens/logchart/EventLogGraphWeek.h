#pragma once

#include "logchart/EventChartWindow.h"

#include <QList>
#include <QMap>
#include <QStringList>

QT_CHARTS_BEGIN_NAMESPACE
class QBarCategoryAxis;
class QStackedBarSeries;
QT_CHARTS_END_NAMESPACE

// The per-day event chart: eight stacked bars along the chosen one to four
// weeks, each a group of days, one coloured segment per event type.
class EventLogGraphWeek : public EventChartWindow
{
    Q_OBJECT
public:
    // Display name -> slot (0 the newest group of days) -> count.
    using SlotTable = QMap<QString, QMap<int, int>>;
    static const int SLOTS = 8;

    explicit EventLogGraphWeek(QWidget *parent = nullptr);

    void init();
    Q_INVOKABLE void showGraph2(int week, int type);
    void initGraphData();
    void createGraph(int week, int type);

    // Today and each earlier calendar day back to 7 × weeks days ago, as
    // yyyy-MM-dd, newest first.
    static QStringList dateList(const QDate &today, int weeks);
    // One label a bar, oldest first: the earliest day of its group and "～";
    // `skip` days of each group go unlabelled.
    static QStringList categoryLabels(const QStringList &dates, int skip);
    // The height of the highest stack.
    static int getGraphMaxValue(const SlotTable &counts);

    QStringList categories() const;
    // The segments of the last drawing: name -> counts of the bars, oldest first.
    QMap<QString, QList<int>> drawnSegments() const;

public slots:
    void reloadGraph();

private:
    void initBarNum(const SlotTable &counts);
    void initBarSet(const QString &name, const QList<int> &values);
    void clearBarSet();

    QtCharts::QBarCategoryAxis *m_categoryAxis = nullptr;
    QtCharts::QCategoryAxis *m_valueAxis = nullptr;
    QtCharts::QStackedBarSeries *m_series = nullptr;
    // Bottom segment first, and the legend's order.
    QStringList m_eventNameList;
    // yyyy-MM-dd -> display name -> count that day.
    QMap<QString, QMap<QString, int>> m_dayEventMap;
};
