#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_UPS_CONNECTED_COUNT": the number of connected UPSes.
class ConvertGetUPSConnectedCountRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUPSConnectedCountRes(QObject *parent = nullptr);
};
