/*
 * Once "RES_SET_SCRIPT_SETTING{%n}" matches, the reading succeeds, whatever the number is.
 */
#include "ConvertSetScriptSettingRes.h"

ConvertSetScriptSettingRes::ConvertSetScriptSettingRes(QObject *parent)
    : GroupReplyConverter("SET_SCRIPT_SETTING", ReadingStyle::TwoStep, {}, parent)
{
}
