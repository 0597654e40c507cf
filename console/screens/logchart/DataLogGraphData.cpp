/*
 * Stores one time-axis layout; DataLogGraph::setAxsisXValue() builds one for each period it can
 * draw.
 */
#include "logchart/DataLogGraphData.h"

DataLogGraphData::DataLogGraphData(int labelInterval, int labelCount, int periodStep,
                                   QObject *parent)
    : QObject(parent), labelInterval(labelInterval), labelCount(labelCount), periodStep(periodStep)
{
}
