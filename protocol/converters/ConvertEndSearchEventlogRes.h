#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "END_SEARCH_EVENTLOG": the result only.
class ConvertEndSearchEventlogRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertEndSearchEventlogRes(QObject *parent = nullptr);
};
