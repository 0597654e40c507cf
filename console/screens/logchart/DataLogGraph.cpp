/*
 * Draws one UPS's input voltage over a chosen period as a line chart. init() builds the widgets
 * and must run before showGraph() or reloadGraph(), which need them. A reload sends the request,
 * reads the borders and records it left in the data table, replaces the axes and series, fills
 * them and puts them into the chart. The time axis runs in seconds from m_periodStart, which
 * setAxsisXValue() sets and setSeries() then uses to place the records. Voltages stay in tenths of
 * a volt as data; only the axis labels and the accessible description convert them.
 */
#include "logchart/DataLogGraph.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ViewEventTransmit.h"
#include "common/ConsoleClock.h"
#include "logchart/DataLogGraphData.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

#include <memory>
#include <vector>

using namespace QtCharts;

namespace {
// Quoted parts are literal text to QDateTime::toString, so the tags pass through and only the
// unquoted fields are replaced.
const QString VOLTAGE_LABEL_FORMAT =
    QStringLiteral("'<center>'yyyy'<br>'MM-dd'<br>'HH:mm:ss'</center>'");

CommandClass *chartCommand(DataClassController *table, const char *entry, const char *name)
{
    DataClass *found = table ? table->dataClassMap.value(QLatin1String(entry)) : nullptr;
    return found ? found->commandMap.value(QLatin1String(name)) : nullptr;
}
} // namespace

DataLogGraph::DataLogGraph(QWidget *parent) : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DataLogGraph"));
    resize(400, 300);
    setWindowTitle(tr("データログ"));
}

void DataLogGraph::init()
{
    setMinimumSize(908, 630);
    m_inputVoltageSeries = new QLineSeries;
    m_stepDownSeries = new QLineSeries;
    m_stepUpSeries = new QLineSeries;
    m_chart = new QChart;
    m_chart->legend()->setVisible(true);
    m_chart->setTitle(tr("商用電源電圧"));
    m_chart->setAnimationOptions(QChart::NoAnimation);
    QFont font;
    font.setWeight(QFont::Bold);
    font.setPointSize(12);
    m_chart->setTitleFont(font);
    // These axes and the series above have no parent and are not in the chart yet; clearBarSet()
    // replaces them before the first drawing.
    m_timeAxis = new QCategoryAxis;
    m_valueAxis = new QCategoryAxis;

    m_chartView = new QChartView(m_chart, this);
    m_chartView->setRenderHint(QPainter::Antialiasing, true);
    m_periodComboBox = new QComboBox(this);
    m_setButton = new QPushButton(tr("設定"), this);
    m_setButton->setMaximumWidth(100);
    connect(m_setButton, &QPushButton::clicked, this, &DataLogGraph::reloadGraph);
    auto *caption = new QLabel(tr("グラフ化:"), this);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_agentNameLabel = new QLabel(QStringLiteral("PC0001"), this);
    m_agentNameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_periodComboBox->addItems(
        {tr("過去1時間"), tr("過去12時間"), tr("過去24時間"), tr("過去1週間")});

    QPalette background = palette();
    background.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
    setPalette(background);
    auto *spacer = new QLabel(this);
    spacer->setMaximumWidth(100);
    auto *row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(m_periodComboBox);
    row->addWidget(spacer);
    row->addWidget(m_setButton);
    auto *outer = new QVBoxLayout;
    outer->addWidget(m_chartView);
    outer->addWidget(m_agentNameLabel);
    outer->addLayout(row);
    setLayout(outer);

    // Combo box index to hours; the keys must match the order of the items above and of the plans
    // in setAxsisXValue().
    m_hours = {{0, 1}, {1, 12}, {2, 24}, {3, 168}};
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
}

bool DataLogGraph::showGraph(int type, QString upsID)
{
    m_selectedUpsID = upsID;
    // A type outside 0 to 3 clears the selection, so reloadGraph() sees index -1 and returns
    // false.
    m_periodComboBox->setCurrentIndex(type);
    return reloadGraph();
}

QString DataLogGraph::getDateTime(int hours)
{
    return ConsoleClock::now()
        .addMSecs(-qint64(hours) * 3600000)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

bool DataLogGraph::reloadGraph()
{
    // An unknown index stops here, which also keeps plans.at() in setAxsisXValue() within its four
    // entries.
    const int period = m_periodComboBox->currentIndex();
    if (!m_hours.contains(period) || !transmit)
        return false;
    // A failed request keeps the last chart: the table may hold another
    // UPS's borders or records.
    if (!transmit->sendEvent(
            QStringLiteral("ACT_DATA_LOG_GRAPH1_DSP"), QStringLiteral("SCREEN_ID_DATA_LOG"),
            getDateTime(m_hours.value(period)) + QLatin1Char(',') + m_selectedUpsID))
        return false;
    // Must come before the fills below, since they append to the axes and series and would
    // otherwise add to the previous drawing.
    clearBarSet();
    if (CommandClass *agents =
            chartCommand(dataController, "DATA_LOCAL_ID_AGENT_LIST", "AGENT_LIST_LOCALDATA"))
        m_agentNameLabel->setText(agents->itemMap.value("ITEM_DSP_MASTER_AGENT_NAME").toString());
    // Borders are tenths of a volt: 2000 or more, 200 V, gets labels to 280 V in steps of 20, and
    // less, or no value, gets 140 V in steps of 10.
    if (border("ITEM_UPS_GRAPH_INPUT_VOLTAGE", 0) > 1999)
        setAxsisYValue(m_valueAxis, 280, 20, 10);
    else
        setAxsisYValue(m_valueAxis, 140, 10, 10);
    setAxsisXValue(period);
    setSeries(period);

    m_chart->addSeries(m_inputVoltageSeries);
    m_chart->addAxis(m_timeAxis, Qt::AlignBottom);
    m_chart->addAxis(m_valueAxis, Qt::AlignLeft);
    m_inputVoltageSeries->attachAxis(m_timeAxis);
    m_inputVoltageSeries->attachAxis(m_valueAxis);
    // A level without points is left out, so it gets no legend entry either.
    for (QLineSeries *level : {m_stepDownSeries, m_stepUpSeries}) {
        if (level->count() == 0)
            continue;
        m_chart->addSeries(level);
        level->attachAxis(m_timeAxis);
        level->attachAxis(m_valueAxis);
    }
    describeChart();
    return true;
}

int DataLogGraph::border(const char *item, int none) const
{
    CommandClass *borders =
        chartCommand(dataController, "DATA_ID_TOP_UPS_GRAPH_BORDER", "GET_UPS_STATUS_GRAPH_BORDER");
    // A border the agent did not send draws no line at 0 V.
    const QVariant value = borders ? borders->itemMap.value(QLatin1String(item)) : QVariant();
    // toInt() reports failure for an absent item, so a missing border gives `none` while a real 0
    // is kept.
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : none;
}

void DataLogGraph::clearBarSet()
{
    const QList<QAbstractAxis *> attachedAxes = m_chart->axes();
    for (QCategoryAxis **axis : {&m_timeAxis, &m_valueAxis}) {
        // removeAxis() hands ownership back to this window, which is why the delete follows. On
        // the first drawing the axes were not yet added, so only the delete applies.
        if (attachedAxes.contains(*axis))
            m_chart->removeAxis(*axis);
        delete *axis;
        *axis = new QCategoryAxis;
        (*axis)->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    }
    const QList<QAbstractSeries *> attachedSeries = m_chart->series();
    const struct
    {
        QLineSeries **series;
        const char *colour;
    } lines[] = {
        {&m_inputVoltageSeries, "red"}, {&m_stepDownSeries, "lime"}, {&m_stepUpSeries, "fuchsia"}};
    for (const auto &line : lines) {
        // A level line without points was not added last time, so membership is tested before
        // removal.
        if (attachedSeries.contains(*line.series))
            m_chart->removeSeries(*line.series);
        delete *line.series;
        *line.series = new QLineSeries;
        (*line.series)->setColor(QColor(QLatin1String(line.colour)));
    }
}

void DataLogGraph::setAxsisYValue(QCategoryAxis *axis, int max, int step, int scale)
{
    axis->setMin(0);
    axis->setMax(max * scale);
    // A label sits at its value in data units: with scale 10, "20" goes to 200, which is 20 V.
    for (int v = 0; v <= max; v += step)
        axis->append(QString::number(v), v * scale);
}

void DataLogGraph::setAxsisXValue(int period)
{
    // Indexed by period. Interval times (labels - 1) gives the period: 600 × 6 = 3600 s, 7200 × 6
    // = 43200 s, 14400 × 6 = 86400 s and 86400 × 7 = 604800 s.
    std::vector<std::unique_ptr<DataLogGraphData>> plans;
    plans.emplace_back(new DataLogGraphData(600, 7, 5));
    plans.emplace_back(new DataLogGraphData(7200, 7, 60));
    plans.emplace_back(new DataLogGraphData(14400, 7, 120));
    plans.emplace_back(new DataLogGraphData(86400, 8, 840));
    const DataLogGraphData &plan = *plans.at(size_t(period));

    m_labelList.clear();
    const qint64 now = ConsoleClock::now().toSecsSinceEpoch();
    for (int i = 0; i < plan.labelCount; ++i)
        m_labelList.prepend(QDateTime::fromSecsSinceEpoch(now - qint64(i) * plan.labelInterval)
                                .toString(VOLTAGE_LABEL_FORMAT));
    // One value a second, from the first label's second up to the last one's.
    m_periodLength = qint64(plan.labelInterval) * (plan.labelCount - 1);
    m_periodStart = now - m_periodLength;
    m_timeAxis->setMin(0);
    m_timeAxis->setMax(m_periodLength);
    for (int j = 0; j < plan.labelCount; ++j)
        m_timeAxis->append(m_labelList.at(j), (m_periodLength / (plan.labelCount - 1)) * j);

    m_inputVoltageSeries->setName(tr("入力電圧"));
    m_stepDownSeries->setName(tr("降圧開始電圧"));
    m_stepUpSeries->setName(tr("昇圧開始電圧"));
    const int stepDown = border("ITEM_UPS_GRAPH_INPUT_VOLTAGE_HW", NO_STEP_DOWN);
    const int stepUp = border("ITEM_UPS_GRAPH_INPUT_VOLTAGE_LW", NO_STEP_UP);
    if (stepDown != NO_STEP_DOWN)
        m_stepDownSeries->append({QPointF(0, stepDown), QPointF(m_periodLength, stepDown)});
    if (stepUp != NO_STEP_UP)
        m_stepUpSeries->append({QPointF(0, stepUp), QPointF(m_periodLength, stepUp)});
}

// Up to 720 records are all drawn. Above that, the last of each group of `hours` records is kept:
// 1440 records over 24 hours give indexes 23, 47 and so on to 1439, 60 points. With 1 hour each
// record is kept at any count.
QList<int> DataLogGraph::drawnIndexes(int count, int hours)
{
    QList<int> drawn;
    int counter = 0;
    for (int i = 0; i < count; ++i) {
        ++counter;
        if (counter < hours && count > MAX_DRAWN_RECORDS)
            continue;
        drawn << i;
        counter = 0;
    }
    return drawn;
}

void DataLogGraph::setSeries(int period)
{
    CommandClass *search =
        chartCommand(dataController, "DATA_ID_GET_SEARCH_DATALOG", "GET_SEARCH_DATALOG");
    const QList<QVariant> records =
        search ? search->listMap.value("ITEM_DATALOG_LIST") : QList<QVariant>();
    ConvertUtils convert;
    for (int index : drawnIndexes(records.size(), m_hours.value(period))) {
        const CommandClass record = convert.convToCommandClass(records.at(index));
        // Only the first 19 characters are parsed, which drops fractions of a second.
        const QDateTime at =
            QDateTime::fromString(record.itemMap.value("STRUCT_DATALOG_DATE").toString().left(19),
                                  QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!at.isValid())
            continue;
        // Seconds from the left edge. The request's start was taken slightly earlier than
        // m_periodStart, so a record can fall just before the axis; those and any at or past its
        // end are skipped.
        const qint64 position = at.toSecsSinceEpoch() - m_periodStart;
        if (position < 0 || position >= m_periodLength)
            continue;
        m_inputVoltageSeries->append(
            QPointF(position, record.itemMap.value("STRUCT_DATALOG_INPUT_VOLTAGE").toInt()));
    }
}

QString DataLogGraph::agentNameText() const
{
    return m_agentNameLabel ? m_agentNameLabel->text() : QString();
}

QStringList DataLogGraph::timeLabels() const
{
    QStringList labels;
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // A copy of each label is edited, not m_labelList. Breaks become spaces before the other tags
    // go, or year, date and time would run together.
    for (QString label : m_labelList)
        labels << label.replace(QStringLiteral("<br>"), QStringLiteral(" ")).remove(tags);
    return labels;
}

void DataLogGraph::describeChart()
{
    // A screen reader reads how many voltages the line joins and their range.
    qreal lowest = 0;
    qreal highest = 0;
    const QVector<QPointF> points = m_inputVoltageSeries->pointsVector();
    for (int i = 0; i < points.size(); ++i) {
        // The first point sets both bounds, so the initial 0 does not count as a voltage; with no
        // points the text reads 0.0 V for both.
        lowest = i == 0 ? points.at(i).y() : qMin(lowest, points.at(i).y());
        highest = i == 0 ? points.at(i).y() : qMax(highest, points.at(i).y());
    }
    m_chartView->setAccessibleName(tr("%1: %2 件、%3 V ～ %4 V")
                                       .arg(m_inputVoltageSeries->name())
                                       .arg(points.size())
                                       .arg(lowest / 10, 0, 'f', 1)
                                       .arg(highest / 10, 0, 'f', 1));
}

QString DataLogGraph::chartDescription() const
{
    return m_chartView ? m_chartView->accessibleName() : QString();
}
