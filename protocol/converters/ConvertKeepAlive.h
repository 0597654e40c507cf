#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "KEEP_ALIVE": the result only.
class ConvertKeepAlive : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertKeepAlive(QObject *parent = nullptr);
};
