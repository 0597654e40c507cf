#pragma once

#include <QObject>

// One layout of the voltage chart's time axis: the seconds between two time
// labels, the number of labels, and the period in seconds divided by 720.
class DataLogGraphData : public QObject
{
    Q_OBJECT
public:
    DataLogGraphData(int labelInterval, int labelCount, int periodStep, QObject *parent = nullptr);

    int labelInterval;
    int labelCount;
    int periodStep;
};
