/*
 * The two-step style with no steps ends right after "RES_SWAP_SCRIPT_SETTING_PRIORITY{%n}" has
 * matched.
 */
#include "ConvertSwapScriptSettingPriorityRes.h"

ConvertSwapScriptSettingPriorityRes::ConvertSwapScriptSettingPriorityRes(QObject *parent)
    : GroupReplyConverter("SWAP_SCRIPT_SETTING_PRIORITY", ReadingStyle::TwoStep, {}, parent)
{
}
