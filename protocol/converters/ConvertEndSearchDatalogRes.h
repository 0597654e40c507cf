#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "END_SEARCH_DATALOG": the result only.
class ConvertEndSearchDatalogRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertEndSearchDatalogRes(QObject *parent = nullptr);
};
