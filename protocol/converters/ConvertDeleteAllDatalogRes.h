#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "DELETE_ALL_DATALOG": the result only.
class ConvertDeleteAllDatalogRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertDeleteAllDatalogRes(QObject *parent = nullptr);
};
