#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_UPS_REBOOT_GRAYOUT": which reboot settings are greyed out.
class ConvertGetUpsRebootGrayoutRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUpsRebootGrayoutRes(QObject *parent = nullptr);
};
