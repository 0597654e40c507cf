#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_SETTING_SYNC_PRIORITY": the result only.
class ConvertSetSyncPriorityRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetSyncPriorityRes(QObject *parent = nullptr);
};
