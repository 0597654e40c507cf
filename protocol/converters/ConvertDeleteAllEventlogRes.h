#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "DELETE_ALL_EVENTLOG": the result only.
class ConvertDeleteAllEventlogRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertDeleteAllEventlogRes(QObject *parent = nullptr);
};
