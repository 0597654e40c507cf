#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SYSTEM_UPS_INFO": the UPS identification and battery
// texts, stored as sent.
class ConvertGetSystemUpsInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetSystemUpsInfoRes(QObject *parent = nullptr);
};
