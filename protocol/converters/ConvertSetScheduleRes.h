#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_SCHEDULE": the result only.
class ConvertSetScheduleRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetScheduleRes(QObject *parent = nullptr);
};
