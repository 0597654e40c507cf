#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SAVE_SYSTEM_INFO": the result only.
class ConvertSaveSystemInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSaveSystemInfoRes(QObject *parent = nullptr);
};
