#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "DELETE_COMPORT": the result only.
class ConvertDeleteComportRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertDeleteComportRes(QObject *parent = nullptr);
};
