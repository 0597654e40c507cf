#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_MAX_BACKUP_TIME": the result only.
class ConvertSetMaxBackUpTimeRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetMaxBackUpTimeRes(QObject *parent = nullptr);
};
