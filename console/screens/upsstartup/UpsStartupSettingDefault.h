#pragma once

#include "upsstartup/UpsStartupSettingReadAction.h"

// Reads the agent's default start-up settings for the UPS; nothing reaches the
// UPS until the user submits them.
class UpsStartupSettingDefault : public UpsStartupSettingReadAction
{
    Q_OBJECT
public:
    explicit UpsStartupSettingDefault(QObject *parent = nullptr)
        : UpsStartupSettingReadAction(Reading::Default, parent)
    {
    }
};
