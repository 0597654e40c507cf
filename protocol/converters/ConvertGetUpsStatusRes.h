#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_UPS_STATUS": input and output voltage and frequency,
// connected load and battery capacity.
class ConvertGetUpsStatusRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUpsStatusRes(QObject *parent = nullptr);
};
