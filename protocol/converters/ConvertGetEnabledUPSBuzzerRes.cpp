/*
 * Declares two separate groups, a text and then a number, in the order the reply carries them.
 */
#include "ConvertGetEnabledUPSBuzzerRes.h"

ConvertGetEnabledUPSBuzzerRes::ConvertGetEnabledUPSBuzzerRes(QObject *parent)
    : GroupReplyConverter("GET_ENABLED_UPS_BUZZER", ReadingStyle::OneStepMarking,
                          {{"{%s}", {{"ITEM_BUZZER_ONOFF", ReplyField::Text}}},
                           {"{%n}", {{"ITEM_GET_BUZZER_ONOFF", ReplyField::Number}}}},
                          parent)
{
}
