#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SWAP_SCRIPT_SETTING_PRIORITY": the result only.
class ConvertSwapScriptSettingPriorityRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSwapScriptSettingPriorityRes(QObject *parent = nullptr);
};
