#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_SCHEDULE_SHUTWARN": the result only.
class ConvertSetScheduleShutwarnRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetScheduleShutwarnRes(QObject *parent = nullptr);
};
