#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SETTING_SYNC_PRIORITY": the settings synchronisation
// priority.
class ConvertGetSyncPriorityRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetSyncPriorityRes(QObject *parent = nullptr);
};
