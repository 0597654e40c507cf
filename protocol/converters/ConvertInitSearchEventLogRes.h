#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "INIT_SEARCH_EVENTLOG": the result only.
class ConvertInitSearchEventLogRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertInitSearchEventLogRes(QObject *parent = nullptr);
};
