#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "ERASE_SCHEDULE": the result only.
class ConvertEraseScheduleRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertEraseScheduleRes(QObject *parent = nullptr);
};
