/*
 * Draws one horizontal bar per event type from the counts in the local chart entry. A request,
 * either the screen's own or the one reloadGraph sends, fills that entry; initGraphData copies it
 * into the count map, and createGraph filters the map and rebuilds series and axes from it. init
 * must come first, since it makes the name list, the chart and the objects that later drawings
 * replace. The spoken description is read back from the finished bars, so it matches what is
 * drawn.
 */
#include "logchart/EventLogGraphEvent.h"
#include <limits>

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "logchart/EventChartTypes.h"

#include <QComboBox>
#include <QPushButton>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QHorizontalStackedBarSeries>

#include <algorithm>

using namespace QtCharts;

EventLogGraphEvent::EventLogGraphEvent(QWidget *parent)
    : EventChartWindow(QStringLiteral("EventLogGraphEvent"), parent)
{
}

void EventLogGraphEvent::init()
{
    // The first category of a horizontal bar chart is the lowest, so the list is reversed to make
    // the bars read in window order from the top.
    m_eventNameList = EventChartTypes::windowOrder();
    std::reverse(m_eventNameList.begin(), m_eventNameList.end());
    for (const QString &name : qAsConst(m_eventNameList))
        m_eventCountMap.insert(name, 0);
    m_categoryAxis = new QBarCategoryAxis;
    m_valueAxis = new QCategoryAxis;
    m_valueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_series = new QHorizontalStackedBarSeries;
    QChart *chart = newChart(tr("パワーイベントサマリー"));
    chart->addSeries(m_series);
    chart->addAxis(m_categoryAxis, Qt::AlignLeft);
    chart->addAxis(m_valueAxis, Qt::AlignBottom);
    // An axis can be attached to a series only once both are in the same chart, hence the add
    // calls above.
    m_series->attachAxis(m_categoryAxis);
    m_series->attachAxis(m_valueAxis);
    chart->legend()->hide();
    buildFrame(chart, true);
    connect(setButton(), &QPushButton::clicked, this, &EventLogGraphEvent::reloadGraph);
}

// Draws from the arguments, not from the boxes. The boxes go back to their first entries
// afterwards, so they may differ from the period and type on show.
void EventLogGraphEvent::showGraph1(int week, int type)
{
    initGraphData();
    createGraph(week, type);
    eventComboBox()->setCurrentIndex(0);
    weekComboBox()->setCurrentIndex(0);
}

void EventLogGraphEvent::reloadGraph(bool)
{
    // A failed request keeps the last chart with its own period and agent.
    if (!requestData("ACT_EVENT_LOG_GRAPH1_DSP"))
        return;
    initGraphData();
    createGraph(weekComboBox()->currentIndex(), eventComboBox()->currentIndex());
}

void EventLogGraphEvent::initGraphData()
{
    // Only this request's counts: names of an earlier one start at 0 again.
    for (auto it = m_eventCountMap.begin(); it != m_eventCountMap.end(); ++it)
        it.value() = 0;
    if (!dataController)
        return;
    DataClass *entry = dataController->dataClassMap.value("DATA_ID_LOCAL_EVENT_GRAPH1");
    CommandClass *local = entry ? entry->commandMap.value("LOCAL_EVENT_GRAPH1") : nullptr;
    if (!local)
        return;
    ConvertUtils convert;
    for (const QVariant &element : local->listMap.value("ITEM_LOCAL_EVENT_GRAPH1")) {
        const CommandClass record = convert.convToCommandClass(element);
        // The count is read as 64 bits and clamped to the int range: -3 becomes 0, and 3000000000
        // becomes 2147483647. Text that is no number gives 0.
        m_eventCountMap.insert(
            record.itemMap.value("STRUCT_EVENTLOG_GRAPH1_NUM").toString(),
            int(qBound<qlonglong>(
                0, record.itemMap.value("STRUCT_EVENTLOG_GRAPH1_OCCURRENCE").toLongLong(),
                std::numeric_limits<int>::max())));
    }
}

void EventLogGraphEvent::createGraph(int week, int type)
{
    setInfoLines(week);
    const QString selected = EventChartTypes::nameOfEntry(type);
    bool allZero = true;
    // The filter overwrites the map itself: the counts of the other types become 0 and are lost.
    // Drawing another type therefore needs initGraphData again before createGraph. Zeroing them
    // also keeps them out of getGraphMaxValue, so the scale fits the selected bar.
    if (selected != EventChartTypes::allName()) {
        for (auto it = m_eventCountMap.begin(); it != m_eventCountMap.end(); ++it) {
            if (it.key() != selected)
                it.value() = 0;
            if (it.value() != 0)
                allZero = false;
        }
    }
    clearBarSet();
    m_barSet = new QBarSet(QStringLiteral("graph1"));
    for (const QString &name : qAsConst(m_eventNameList)) {
        const int count = m_eventCountMap.value(name);
        initBarSet(name, count);
        if (count != 0)
            allZero = false;
    }
    setCountScale(m_valueAxis, allZero, getGraphMaxValue());
    // The series takes ownership of the set here, so deleting the series also deletes the set.
    m_series->append(m_barSet);
    chart()->addSeries(m_series);
    chart()->addAxis(m_categoryAxis, Qt::AlignLeft);
    chart()->addAxis(m_valueAxis, Qt::AlignBottom);
    m_series->attachAxis(m_categoryAxis);
    m_series->attachAxis(m_valueAxis);

    // A screen reader reads the bars from the top.
    QStringList bars;
    // The map is sorted by name, so the name list, walked backwards, supplies the order from top
    // to bottom.
    const QMap<QString, int> counts = drawnCounts();
    for (auto name = m_eventNameList.crbegin(); name != m_eventNameList.crend(); ++name)
        bars << *name + QLatin1Char(' ') + QString::number(counts.value(*name));
    describeChart(bars.join(QStringLiteral(", ")));
}

int EventLogGraphEvent::getGraphMaxValue() const
{
    int maximum = 0;
    for (int count : m_eventCountMap)
        maximum = qMax(maximum, count);
    return maximum;
}

// Pairs category i with value i of the set, which works because initBarSet appends one of each per
// call. The map is empty before the first drawing.
QMap<QString, int> EventLogGraphEvent::drawnCounts() const
{
    QMap<QString, int> counts;
    if (!m_barSet)
        return counts;
    const QStringList names = m_categoryAxis->categories();
    for (int i = 0; i < names.size() && i < m_barSet->count(); ++i)
        counts.insert(names.at(i), int(m_barSet->at(i)));
    return counts;
}

// Replaces both axes and the series with new, empty ones. Removing an object from the chart hands
// its ownership back to the caller, so it is removed first and then deleted here. The bar set goes
// with its series, which is why m_barSet is only reset to null. The new objects are not in the
// chart until createGraph adds them.
void EventLogGraphEvent::clearBarSet()
{
    const QList<QAbstractAxis *> attached = chart()->axes();
    if (attached.contains(m_categoryAxis))
        chart()->removeAxis(m_categoryAxis);
    delete m_categoryAxis;
    m_categoryAxis = new QBarCategoryAxis;
    if (attached.contains(m_valueAxis))
        chart()->removeAxis(m_valueAxis);
    delete m_valueAxis;
    m_valueAxis = new QCategoryAxis;
    m_valueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    if (chart()->series().contains(m_series))
        chart()->removeSeries(m_series);
    delete m_series;
    m_barSet = nullptr;
    m_series = new QHorizontalStackedBarSeries;
}

void EventLogGraphEvent::initBarSet(const QString &name, int value)
{
    m_barSet->append(qreal(value));
    m_barSet->setBorderColor(QColor(QStringLiteral("#d6d6d6")));
    m_categoryAxis->append(name);
}
