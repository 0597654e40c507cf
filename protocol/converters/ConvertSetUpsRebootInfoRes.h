#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_UPS_REBOOT_INFO": the result only.
class ConvertSetUpsRebootInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetUpsRebootInfoRes(QObject *parent = nullptr);
};
