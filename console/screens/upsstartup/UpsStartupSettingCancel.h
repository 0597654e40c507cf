#pragma once

#include "upsstartup/UpsStartupSettingReadAction.h"

// Drops the edits on the start-up settings screen: reads the UPS's current
// values again and shows "Canceled".
class UpsStartupSettingCancel : public UpsStartupSettingReadAction
{
    Q_OBJECT
public:
    explicit UpsStartupSettingCancel(QObject *parent = nullptr)
        : UpsStartupSettingReadAction(Reading::Cancel, parent)
    {
    }
};
