#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_EVENT_ACTION": the result only.
class ConvertSetEventActionRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetEventActionRes(QObject *parent = nullptr);
};
