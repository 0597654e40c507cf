/*
 * Supplies the common frame of the event chart windows: chart view, info labels, period and event
 * boxes, and the button, with helpers for the request, the count axis and the texts. buildFrame()
 * must run before requestData(), setInfoLines() and describeChart(), which use its widgets. A
 * request turns the box selections into an action's data. For the count axis, setCountScale()
 * picks a step with getGraphOffset() and lays out the labels with fillCountAxis().
 */
#include "logchart/EventChartWindow.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ViewEventTransmit.h"
#include "common/ConsoleClock.h"
#include "logchart/EventChartTypes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

using namespace QtCharts;

EventChartWindow::EventChartWindow(const QString &objectName, QWidget *parent) : QDialog(parent)
{
    if (this->objectName().isEmpty())
        setObjectName(objectName);
    resize(400, 300);
    setWindowTitle(tr("イベントログ"));
}

// Each of the seven entries gives -1, whose bits are all set and so select every type; the request
// does not depend on which entry is chosen. Converting to unsigned makes a negative index large,
// so it gives 0 as 7 and above do.
int EventChartWindow::getTypeFlag(int index)
{
    return unsigned(index) < 7 ? -1 : 0;
}

// Picks the distance between marks from the first row that covers the maximum: 37 gives 5, 80
// gives 10 and 640 gives 100.
int EventChartWindow::getGraphOffset(int maxValue)
{
    static const struct
    {
        int upTo;
        int step;
    } steps[] = {{10, 1}, {50, 5}, {100, 10}};
    for (const auto &row : steps) {
        if (maxValue <= row.upTo)
            return row.step;
    }
    if (maxValue <= 1000)
        return 100;
    // Larger counts keep about ten marks: 1, 2 or 5 times a power of ten.
    for (qint64 power = 1000;; power *= 10) {
        // 15000 is above 1 × 1000 × 10 but within 2 × 1000 × 10, so the step is 2000. The 64-bit
        // products cannot overflow for an int maximum, and the largest step is 500000000.
        for (const qint64 factor : {1, 2, 5}) {
            if (qint64(maxValue) <= factor * power * 10)
                return int(factor * power);
        }
    }
}

void EventChartWindow::fillCountAxis(QCategoryAxis *axis, int maxValue, int step, int scale)
{
    if (maxValue < 0 || step <= 0 || scale <= 0)
        return;
    // One step beyond the maximum puts the top mark above it: 37 with step 5 gives a limit of 42
    // and labels 0 to 40.
    const qint64 limit = qint64(maxValue) + step;
    axis->setMin(0);
    for (qint64 label = 0, value = 0; label <= limit;
         label += step, value += qint64(scale) * step) {
        axis->setMax(value);
        axis->append(QString::number(label), value);
    }
}

void EventChartWindow::setCountScale(QCategoryAxis *axis, bool allZero, int maximum)
{
    // Small counts get fixed labels 0 to 5, so the axis keeps whole-number marks.
    if (allZero || maximum <= 3)
        fillCountAxis(axis, 4, 1, 1);
    else
        fillCountAxis(axis, maximum, getGraphOffset(maximum), 1);
}

int EventChartWindow::weeksOf(int weekIndex)
{
    return weekIndex >= 0 && weekIndex <= 3 ? weekIndex + 1 : 0;
}

QString EventChartWindow::agentNameText() const
{
    return m_agentNameLabel ? m_agentNameLabel->text() : QString();
}

QString EventChartWindow::periodText() const
{
    return m_periodLabel ? m_periodLabel->text() : QString();
}

QChart *EventChartWindow::newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    QFont font;
    font.setWeight(QFont::Bold);
    font.setPointSize(12);
    chart->setTitleFont(font);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

void EventChartWindow::buildFrame(QChart *chart, bool antialiased)
{
    setMinimumSize(908, 630);
    m_chart = chart;
    // The view takes ownership of the chart.
    m_chartView = new QChartView(chart, this);
    m_chartView->setRenderHint(QPainter::Antialiasing, antialiased);
    m_agentNameLabel = new QLabel(this);
    m_agentNameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_periodLabel = new QLabel(this);
    m_periodLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    auto *chartCaption = new QLabel(tr("グラフ化:"), this);
    chartCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_weekComboBox = new QComboBox(this);
    m_weekComboBox->addItems({tr("過去1週間"), tr("過去2週間"), tr("過去3週間"), tr("過去4週間")});
    auto *eventCaption = new QLabel(tr("イベント:"), this);
    eventCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_eventComboBox = new QComboBox(this);
    // Entry 0 is all events and the types follow as 1 to 6, the numbering nameOfEntry() expects.
    m_eventComboBox->addItem(tr("すべてのイベント"));
    m_eventComboBox->addItems(EventChartTypes::windowOrder());
    // Keeps the button off the boxes.
    auto *spacer = new QLabel(this);
    spacer->setMaximumWidth(100);
    m_setButton = new QPushButton(tr("設定"), this);
    m_setButton->setMaximumWidth(100);

    auto *row = new QHBoxLayout;
    row->addWidget(chartCaption);
    row->addWidget(m_weekComboBox);
    row->addWidget(eventCaption);
    row->addWidget(m_eventComboBox);
    row->addWidget(spacer);
    row->addWidget(m_setButton);
    auto *outer = new QVBoxLayout;
    outer->addWidget(m_chartView);
    outer->addWidget(m_agentNameLabel);
    outer->addWidget(m_periodLabel);
    outer->addLayout(row);
    setLayout(outer);

    // Changing window flags hides a visible window, so this belongs before the window is shown.
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QPalette background = palette();
    background.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
    setPalette(background);
}

bool EventChartWindow::requestData(const char *action)
{
    if (!transmit)
        return false;
    // Weeks, then type mask: the second period entry gives "2,-1".
    const QString data = QString::number(m_weekComboBox->currentIndex() + 1) + QLatin1Char(',') +
                         QString::number(getTypeFlag(m_eventComboBox->currentIndex()));
    return transmit->sendEvent(QLatin1String(action), QStringLiteral("SCREEN_ID_EVENT_LOG"), data);
}

void EventChartWindow::setInfoLines(int week)
{
    // Stays empty when a lookup fails, so an old name is not left on the label.
    QString agentName;
    if (dataController) {
        if (DataClass *agents = dataController->dataClassMap.value("DATA_LOCAL_ID_AGENT_LIST"))
            if (CommandClass *local = agents->commandMap.value("AGENT_LIST_LOCALDATA"))
                agentName = local->itemMap.value("ITEM_DSP_MASTER_AGENT_NAME").toString();
    }
    m_agentNameLabel->setText(agentName);
    const QDate end = ConsoleClock::today();
    // Index 1 goes back 14 days and index 3 goes back 28; an index outside 0 to 3 makes start and
    // end the same day.
    const QDate start = end.addDays(-7 * weeksOf(week));
    const QString format = QStringLiteral("yyyy-MM-dd");
    m_periodLabel->setText(start.toString(format) + QStringLiteral(" \uFF5E ") +
                           end.toString(format));
}

void EventChartWindow::describeChart(const QString &summary)
{
    m_chartView->setAccessibleName(summary);
}

QString EventChartWindow::chartDescription() const
{
    return m_chartView ? m_chartView->accessibleName() : QString();
}
