#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "CANCEL": the result only.
class ConvertScriptTestCancelRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertScriptTestCancelRes(QObject *parent = nullptr);
};
