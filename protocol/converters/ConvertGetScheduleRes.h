#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SCHEDULE": one schedule record (its id is not stored).
class ConvertGetScheduleRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetScheduleRes(QObject *parent = nullptr);
};
