#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_UPS_COLD_START_INFO": the result only.
class ConvertSetUpsColdStartInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetUpsColdStartInfoRes(QObject *parent = nullptr);
};
