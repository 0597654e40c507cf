#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_BUZZER": the result only; an unreadable reply marks the result -1.
class ConvertSetBuzzerRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetBuzzerRes(QObject *parent = nullptr);
};
