#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "INIT_SEARCH_DATALOG": the result only.
class ConvertInitSearchDatalogRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertInitSearchDatalogRes(QObject *parent = nullptr);
};
