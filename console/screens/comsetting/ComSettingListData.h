#pragma once

#include <QString>

// One row of the COM port table: the row number, the UPS on the port
// (empty when none is connected), the port's name and the UPS model.
struct ComSettingListData
{
    QString no;
    QString id;
    QString comPort;
    QString upsModel;
};
