#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_UPS_REBOOT_INFO": the reboot settings.
class ConvertGetUpsRebootInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUpsRebootInfoRes(QObject *parent = nullptr);
};
