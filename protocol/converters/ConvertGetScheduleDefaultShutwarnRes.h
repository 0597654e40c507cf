#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SCHEDULE_DEFAULT_SHUTWARN": the default warning time before a scheduled
// shutdown.
class ConvertGetScheduleDefaultShutwarnRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetScheduleDefaultShutwarnRes(QObject *parent = nullptr);
};
