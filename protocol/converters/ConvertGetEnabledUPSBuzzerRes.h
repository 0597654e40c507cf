#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_ENABLED_UPS_BUZZER": the buzzer choices and the current
// setting; an unreadable reply marks the result -1.
class ConvertGetEnabledUPSBuzzerRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetEnabledUPSBuzzerRes(QObject *parent = nullptr);
};
