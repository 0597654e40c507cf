#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_COMPORT": the result only.
class ConvertSetComportRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetComportRes(QObject *parent = nullptr);
};
