#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_UPDATEDATA_INTERVAL": the data update interval.
class ConvertGetUpdateDataIntervalRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUpdateDataIntervalRes(QObject *parent = nullptr);
};
