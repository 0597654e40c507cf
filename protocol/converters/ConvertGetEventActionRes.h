#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_EVENT_ACTION": the script's list of registered events.
class ConvertGetEventActionRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetEventActionRes(QObject *parent = nullptr);
};
