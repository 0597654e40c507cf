#pragma once

#include "upsstartup/UpsStartupSettingReadAction.h"

// Reads the current start-up settings of the UPS selected on the top page,
// its outlets' delay lists and which settings it lets be written.
class UpsStartupSettingUpsSelectAction : public UpsStartupSettingReadAction
{
    Q_OBJECT
public:
    explicit UpsStartupSettingUpsSelectAction(QObject *parent = nullptr)
        : UpsStartupSettingReadAction(Reading::Select, parent)
    {
    }
};
