#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QStringList>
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
class QLineSeries;
QT_CHARTS_END_NAMESPACE

// The data log's voltage chart: the UPS input voltage over the past hour,
// 12 hours, 24 hours or week, with the step-down and step-up start voltages
// as level lines. Voltages are tenths of a volt; the axis shows volts.
class DataLogGraph : public QDialog
{
    Q_OBJECT
public:
    // Above this many records a long period draws one record in every n.
    static const int MAX_DRAWN_RECORDS = 720;
    // Border values that mean "no such line".
    static const int NO_STEP_DOWN = 9999;
    static const int NO_STEP_UP = -1;

    explicit DataLogGraph(QWidget *parent = nullptr);

    // The owner sets dataController before and transmit after init().
    DataClassController *dataController = nullptr;
    ViewEventTransmit *transmit = nullptr;

    void init();
    // Fetches and draws period `type` (0 to 3) of UPS `upsID`; false when
    // nothing new was drawn (the request failed or the period is unknown).
    Q_INVOKABLE bool showGraph(int type, QString upsID);

    // The start of a period `hours` long that ends now, as the action reads it.
    static QString getDateTime(int hours);
    // Labels 0, step, ... up to max, each at label × scale.
    static void setAxsisYValue(QtCharts::QCategoryAxis *axis, int max, int step, int scale);
    // Records to draw of `count`: which indexes, for a period of `hours`.
    static QList<int> drawnIndexes(int count, int hours);

    QtCharts::QChart *chart() const { return m_chart; }
    QComboBox *periodComboBox() const { return m_periodComboBox; }
    QPushButton *setButton() const { return m_setButton; }
    QString agentNameText() const;
    // What the voltage line shows, in words, as the chart's accessible name.
    QString chartDescription() const;
    QString selectedUpsID() const { return m_selectedUpsID; }
    // The time labels of the last drawing, oldest first, as plain text.
    QStringList timeLabels() const;
    // The axes of the last drawing.
    QtCharts::QCategoryAxis *timeAxis() const { return m_timeAxis; }
    QtCharts::QCategoryAxis *valueAxis() const { return m_valueAxis; }

public slots:
    bool reloadGraph();

private:
    void clearBarSet();
    void setAxsisXValue(int period);
    void setSeries(int period);
    void describeChart();
    // A border of the graph-border entry; `none` when it is absent.
    int border(const char *item, int none) const;

    QtCharts::QCategoryAxis *m_timeAxis = nullptr;
    QtCharts::QCategoryAxis *m_valueAxis = nullptr;
    QtCharts::QChart *m_chart = nullptr;
    QtCharts::QLineSeries *m_inputVoltageSeries = nullptr;
    QtCharts::QLineSeries *m_stepDownSeries = nullptr;
    QtCharts::QLineSeries *m_stepUpSeries = nullptr;
    QLabel *m_agentNameLabel = nullptr;
    QComboBox *m_periodComboBox = nullptr;
    QPushButton *m_setButton = nullptr;
    QtCharts::QChartView *m_chartView = nullptr;
    // The seconds of the period: the first label's up to the last one's.
    qint64 m_periodStart = 0;
    qint64 m_periodLength = 0;
    QStringList m_labelList;
    QMap<int, int> m_hours;
    QString m_selectedUpsID;
};
