#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_OSSHUTDOWNMODE_GRAYOUT": which OS shutdown modes are greyed out.
class ConvertGetOSShutdownModeGrayoutRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetOSShutdownModeGrayoutRes(QObject *parent = nullptr);
};
