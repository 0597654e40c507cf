#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SHUTDOWN_OPTION": the eighteen shutdown option flags.
class ConvertGetShutdownOptionRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetShutdownOptionRes(QObject *parent = nullptr);
};
