#pragma once

#include <QDialog>
#include <QtCharts/QChartGlobal>

class DataClassController;
class QComboBox;
class QLabel;
class QPushButton;
class ViewEventTransmit;

QT_CHARTS_BEGIN_NAMESPACE
class QCategoryAxis;
class QChart;
class QChartView;
QT_CHARTS_END_NAMESPACE

// The frame of the two event chart windows: the chart, the agent name line,
// the period line and the row that chooses one to four weeks and an event
// type; the data request of Set, the period and the count scale.
class EventChartWindow : public QDialog
{
    Q_OBJECT
public:
    // Seconds in a day; days are stepped by calendar date all the same.
    static const int DAY1MSEC = 86400;

    // The owner sets both before the first request or drawing.
    DataClassController *dataController = nullptr;
    ViewEventTransmit *transmit = nullptr;

    // -1 (every type) for an event box entry, 0 for no entry.
    static int getTypeFlag(int index);
    // The step between count marks for the largest count drawn.
    static int getGraphOffset(int maxValue);
    // Marks 0, step, 2 × step, ... up to the first one above maxValue, which
    // ends the axis; labels at label × scale.
    static void fillCountAxis(QtCharts::QCategoryAxis *axis, int maxValue, int step, int scale);
    // The scale of a drawing: 0 to 5 when nothing or little is drawn.
    static void setCountScale(QtCharts::QCategoryAxis *axis, bool allZero, int maximum);
    // Weeks of a week box entry; 0 for any other index.
    static int weeksOf(int weekIndex);

    QtCharts::QChart *chart() const { return m_chart; }
    QString agentNameText() const;
    QString periodText() const;
    QComboBox *weekComboBox() const { return m_weekComboBox; }
    QComboBox *eventComboBox() const { return m_eventComboBox; }
    QPushButton *setButton() const { return m_setButton; }
    QString chartDescription() const;

protected:
    explicit EventChartWindow(const QString &objectName, QWidget *parent);

    // Builds the chart view on `chart`, the lines, the control row, the
    // window flags and the white background.
    void buildFrame(QtCharts::QChart *chart, bool antialiased);
    // Sends the action for the boxes' entries; true when the agent answered
    // every exchange.
    bool requestData(const char *action);
    // The agent name and period lines for a week box entry.
    void setInfoLines(int week);
    // What the chart shows, in words, as the chart's accessible name.
    void describeChart(const QString &summary);

    static QtCharts::QChart *newChart(const QString &title);

private:
    QtCharts::QChart *m_chart = nullptr;
    QtCharts::QChartView *m_chartView = nullptr;
    QLabel *m_agentNameLabel = nullptr;
    QLabel *m_periodLabel = nullptr;
    QComboBox *m_weekComboBox = nullptr;
    QComboBox *m_eventComboBox = nullptr;
    QPushButton *m_setButton = nullptr;
};
