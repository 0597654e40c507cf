#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "IMPORT_SYSTEM_INFO": the result only.
class ConvertImportSystemInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertImportSystemInfoRes(QObject *parent = nullptr);
};
