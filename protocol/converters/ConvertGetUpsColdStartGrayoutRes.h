#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_UPS_COLD_START_GRAYOUT": whether cold start is greyed out.
class ConvertGetUpsColdStartGrayoutRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUpsColdStartGrayoutRes(QObject *parent = nullptr);
};
