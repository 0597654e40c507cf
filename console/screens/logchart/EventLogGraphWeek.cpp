/*
 * Draws the per-day counts as eight stacked bars, whatever the number of weeks, by letting one bar
 * cover more days as the period grows. initGraphData turns the stored records into a map by date
 * and type; createGraph sums that map into slots, rebuilds the series and attaches the axes. Slots
 * and dates run from the newest back, while bars and labels run from the oldest forward, so the
 * order is reversed on the way to the chart. init must run before the other steps, because the
 * name list and the chart come from it.
 */
#include "logchart/EventLogGraphWeek.h"

#include <limits>

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "common/ConsoleClock.h"
#include "logchart/EventChartTypes.h"

#include <QComboBox>
#include <QPushButton>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QStackedBarSeries>

using namespace QtCharts;

namespace {
// Dates in this format are the keys of m_dayEventMap, so it must stay the same as the format in
// which the stored records carry their date.
const QString WEEK_DAY_FORMAT = QStringLiteral("yyyy-MM-dd");
} // namespace

EventLogGraphWeek::EventLogGraphWeek(QWidget *parent)
    : EventChartWindow(QStringLiteral("EventLogGraphWeek"), parent)
{
}

// The series and axes are only created here; the first createGraph adds them to the chart. That is
// why the later code asks whether the chart contains an object before it removes or adds it.
void EventLogGraphWeek::init()
{
    m_categoryAxis = new QBarCategoryAxis;
    m_valueAxis = new QCategoryAxis;
    m_valueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_series = new QStackedBarSeries;
    QChart *chart = newChart(tr("週間パワーイベント"));
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    buildFrame(chart, false);
    connect(setButton(), &QPushButton::clicked, this, [this] { reloadGraph(); });
    m_eventNameList = EventChartTypes::windowOrder();
}

// The drawing uses the arguments; the boxes are set to their first entries only after it and do
// not change the chart.
void EventLogGraphWeek::showGraph2(int week, int type)
{
    initGraphData();
    createGraph(week, type);
    eventComboBox()->setCurrentIndex(0);
    weekComboBox()->setCurrentIndex(0);
}

void EventLogGraphWeek::reloadGraph()
{
    // A failed request keeps the last chart with its own period and agent.
    if (!requestData("ACT_EVENT_LOG_GRAPH2_DSP"))
        return;
    initGraphData();
    createGraph(weekComboBox()->currentIndex(), eventComboBox()->currentIndex());
}

void EventLogGraphWeek::initGraphData()
{
    // Only this request's days: an earlier request, perhaps to another
    // agent, must not fill the days this one did not bring.
    m_dayEventMap.clear();
    if (!dataController)
        return;
    DataClass *entry = dataController->dataClassMap.value("DATA_ID_LOCAL_EVENT_GRAPH2");
    CommandClass *local = entry ? entry->commandMap.value("LOCAL_EVENT_GRAPH2") : nullptr;
    if (!local)
        return;
    ConvertUtils convert;
    for (const QVariant &element : local->listMap.value("ITEM_LOCAL_EVENT_GRAPH2")) {
        const CommandClass record = convert.convToCommandClass(element);
        const QString date = record.itemMap.value("STRUCT_EVENTLOG_GRAPH2_DATE").toString();
        // The first record of a date creates its row with a 0 for each known type, so a type
        // without a record that day still has a count.
        QMap<QString, int> &day = m_dayEventMap[date];
        if (day.isEmpty()) {
            for (const QString &name : qAsConst(m_eventNameList))
                day.insert(name, 0);
        }
        // A count that is no number or below 0 counts as none.
        day.insert(record.itemMap.value("STRUCT_EVENTLOG_GRAPH2_NAME").toString(),
                   int(qBound<qlonglong>(
                       0, record.itemMap.value("STRUCT_EVENTLOG_GRAPH2OCCURRENCE").toLongLong(),
                       std::numeric_limits<int>::max())));
    }
}

// Both ends are included, so there are 7 × weeks + 1 dates: 8 for one week, 15 for two, 29 for
// four.
QStringList EventLogGraphWeek::dateList(const QDate &today, int weeks)
{
    QStringList dates;
    for (int back = 0; back <= 7 * weeks; ++back)
        dates << today.addDays(-back).toString(WEEK_DAY_FORMAT);
    return dates;
}

// Walks the dates from the newest, passes over `skip` of them and labels the next, which is the
// earliest of its group. With skip 1 and 15 dates, the dates at 1, 3, ... 13 give seven labels,
// and the date at 14 is left in an open group. Prepending puts the oldest label first. For the
// labels to match the bars, skip must be one less than the number of days in a group.
QStringList EventLogGraphWeek::categoryLabels(const QStringList &dates, int skip)
{
    QStringList labels;
    QString pending;
    int i = 0;
    bool open = false;
    const QString tilde = QStringLiteral("\uFF5E");
    auto shortDay = [](const QString &date) {
        return QDate::fromString(date, WEEK_DAY_FORMAT).toString(QStringLiteral("MM-dd"));
    };
    for (const QString &date : dates) {
        if (i < skip) {
            ++i;
            open = true;
        } else {
            pending += shortDay(date) + tilde;
            labels.prepend(pending);
            pending.clear();
            i = 0;
            open = false;
        }
    }
    // This text is used only if the loop ended inside a group. That group then gets the oldest
    // date as its label; with skip 0 no group is ever open.
    if (skip != 0 && !dates.isEmpty())
        pending += shortDay(dates.last()) + tilde;
    if (open)
        labels.prepend(pending);
    return labels;
}

// Adds up the types slot by slot, since they are stacked: 2 and 3 in one slot and 4 in another
// give 5, not 4. The sum is kept in 64 bits and clamped, so large counts cannot overflow the int.
int EventLogGraphWeek::getGraphMaxValue(const SlotTable &counts)
{
    int maximum = 0;
    for (int slot = 0; slot < SLOTS; ++slot) {
        qint64 sum = 0;
        for (const QMap<int, int> &row : counts)
            sum += row.value(slot);
        maximum = int(qMin<qint64>(qMax<qint64>(maximum, sum), std::numeric_limits<int>::max()));
    }
    return maximum;
}

void EventLogGraphWeek::createGraph(int week, int type)
{
    const int weeks = weeksOf(week);
    const QString selected = EventChartTypes::nameOfEntry(type);
    const bool all = selected == EventChartTypes::allName();
    // Each known type starts with a 0 in all eight slots, so a day without records leaves a bar of
    // height 0 and does not shift the others.
    SlotTable counts;
    for (const QString &name : qAsConst(m_eventNameList)) {
        for (int slot = 0; slot < SLOTS; ++slot)
            counts[name].insert(slot, 0);
    }
    setInfoLines(week);
    const QStringList dates = dateList(ConsoleClock::today(), weeks);
    // Groups of `weeks` days, newest first; the oldest day is a group alone.
    int position = 0;
    // With two weeks there are 15 dates: positions 0 and 1 go to slot 0, 12 and 13 to slot 6, and
    // 14 alone to slot 7. In general 7 × weeks + 1 dates make seven full groups and one single
    // day, which is the eight of SLOTS.
    int slot = 0;
    for (const QString &date : dates) {
        const auto day = m_dayEventMap.constFind(date);
        if (day != m_dayEventMap.cend()) {
            for (auto it = day->cbegin(); it != day->cend(); ++it) {
                if (all || it.key() == selected) {
                    // The reference writes the sum straight back into the table; it is added in 64
                    // bits and stops at the largest int.
                    int &count = counts[it.key()][slot];
                    count = int(
                        qMin<qint64>(qint64(count) + it.value(), std::numeric_limits<int>::max()));
                }
            }
        }
        if (++position >= weeks) {
            position = 0;
            ++slot;
        }
    }
    bool allZero = true;
    for (const QMap<int, int> &row : qAsConst(counts)) {
        for (int value : row)
            allZero = allZero && value <= 0;
    }
    // This deletes the old series and value axis and makes new ones, so it has to come before the
    // scale is set and before anything is added to the chart.
    initBarNum(counts);
    m_categoryAxis->clear();
    m_categoryAxis->append(categoryLabels(dates, week));
    setCountScale(m_valueAxis, allZero, getGraphMaxValue(counts));
    chart()->addSeries(m_series);
    chart()->addAxis(m_valueAxis, Qt::AlignLeft);
    // Unlike the value axis, the category axis is kept between drawings and only refilled, so it
    // is added to the chart once.
    if (!chart()->axes().contains(m_categoryAxis))
        chart()->addAxis(m_categoryAxis, Qt::AlignBottom);
    m_series->attachAxis(m_valueAxis);
    m_series->attachAxis(m_categoryAxis);

    // A screen reader reads the bars from the oldest, each by type.
    QStringList bars;
    // Bar i has the same index in the labels and in each list of segments, as both run from the
    // oldest group.
    const QMap<QString, QList<int>> segments = drawnSegments();
    const QStringList labels = categories();
    for (int bar = 0; bar < labels.size(); ++bar) {
        QStringList types;
        for (const QString &name : qAsConst(m_eventNameList))
            types << name + QLatin1Char(' ') + QString::number(segments.value(name).value(bar));
        bars << labels.at(bar) + QStringLiteral(": ") + types.join(QStringLiteral(", "));
    }
    describeChart(bars.join(QStringLiteral("; ")));
}

void EventLogGraphWeek::initBarNum(const SlotTable &counts)
{
    clearBarSet();
    for (const QString &name : qAsConst(m_eventNameList)) {
        const QMap<int, int> row = counts.value(name);
        QList<int> values;
        // Slot 7 holds the oldest day, so counting down puts it in the first bar, in line with the
        // prepended labels.
        for (int slot = SLOTS - 1; slot >= 0; --slot)
            values << row.value(slot);
        initBarSet(name, values);
    }
}

void EventLogGraphWeek::initBarSet(const QString &name, const QList<int> &values)
{
    auto *set = new QBarSet(name);
    QColor colour;
    colour.setNamedColor(EventChartTypes::colourOf(name));
    set->setColor(colour);
    set->setBorderColor(QColor(QStringLiteral("#d6d6d6")));
    for (int value : values)
        set->append(qreal(value));
    // The series owns the set from here on and deletes it in the next clearBarSet.
    m_series->append(set);
}

// An axis or series removed from the chart belongs to the caller again, so each is removed and
// then deleted. On the first drawing neither is in the chart yet, and the contains checks skip the
// removal.
void EventLogGraphWeek::clearBarSet()
{
    if (chart()->axes().contains(m_valueAxis))
        chart()->removeAxis(m_valueAxis);
    delete m_valueAxis;
    m_valueAxis = new QCategoryAxis;
    m_valueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    if (chart()->series().contains(m_series))
        chart()->removeSeries(m_series);
    delete m_series;
    m_series = new QStackedBarSeries;
}

QStringList EventLogGraphWeek::categories() const
{
    return m_categoryAxis ? m_categoryAxis->categories() : QStringList();
}

// Reads the values back from the bar sets, not from the slot table, so it gives what the chart
// holds. Each set's label is the type name it was created with.
QMap<QString, QList<int>> EventLogGraphWeek::drawnSegments() const
{
    QMap<QString, QList<int>> segments;
    if (!m_series)
        return segments;
    for (QBarSet *set : m_series->barSets()) {
        QList<int> values;
        for (int i = 0; i < set->count(); ++i)
            values << int(set->at(i));
        segments.insert(set->label(), values);
    }
    return segments;
}
