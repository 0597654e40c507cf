#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_SCRIPT_SETTING": the result only.
class ConvertSetScriptSettingRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetScriptSettingRes(QObject *parent = nullptr);
};
