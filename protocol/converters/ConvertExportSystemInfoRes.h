#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "EXPORT_SYSTEM_INFO": the result only.
class ConvertExportSystemInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertExportSystemInfoRes(QObject *parent = nullptr);
};
