#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_UPS_COLD_START_INFO": the cold start setting.
class ConvertGetUpsColdStartInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUpsColdStartInfoRes(QObject *parent = nullptr);
};
