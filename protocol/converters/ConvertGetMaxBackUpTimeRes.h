#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_MAX_BACKUP_TIME": the longest backup time.
class ConvertGetMaxBackUpTimeRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetMaxBackUpTimeRes(QObject *parent = nullptr);
};
