#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SAVE_DATALOG": the result only.
class ConvertSaveDatalogRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSaveDatalogRes(QObject *parent = nullptr);
};
