#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "DELETE_SCRIPT_SETTING": the result only.
class ConvertDeleteScriptSettingRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertDeleteScriptSettingRes(QObject *parent = nullptr);
};
