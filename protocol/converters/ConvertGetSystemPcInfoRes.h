#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SYSTEM_PC_INFO": the computer name and its OS.
class ConvertGetSystemPcInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetSystemPcInfoRes(QObject *parent = nullptr);
};
