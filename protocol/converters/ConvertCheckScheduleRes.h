#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "CHECK_SCHEDULE": the result only; an unreadable reply marks the result -1.
class ConvertCheckScheduleRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertCheckScheduleRes(QObject *parent = nullptr);
};
