#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SCHEDULE_SHUTWARN": the warning time before a scheduled shutdown.
class ConvertGetScheduleShutwarnRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetScheduleShutwarnRes(QObject *parent = nullptr);
};
