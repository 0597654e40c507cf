#pragma once

#include <QString>

// One UPS of the agent as the UPS tiles show it; the two states are the
// agent's codes, which the QML side turns into texts.
struct UpsListData
{
    QString id;
    QString comport;
    QString model;
    int upsState = 0;
    int batteryState = 0;
};
