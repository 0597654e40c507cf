#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SAVE_EVENTLOG": the result only.
class ConvertSaveEventlogRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSaveEventlogRes(QObject *parent = nullptr);
};
