/*
 * Hands the base its command name; the empty list means no items.
 */
#include "ConvertDeleteScriptSettingRes.h"

ConvertDeleteScriptSettingRes::ConvertDeleteScriptSettingRes(QObject *parent)
    : GroupReplyConverter("DELETE_SCRIPT_SETTING", ReadingStyle::TwoStep, {}, parent)
{
}
