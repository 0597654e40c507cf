/*
 * Declares a group holding one number, which the shared group converter files under one item name.
 */
#include "ConvertGetOSShutdownModeGrayoutRes.h"

ConvertGetOSShutdownModeGrayoutRes::ConvertGetOSShutdownModeGrayoutRes(QObject *parent)
    : GroupReplyConverter("GET_OSSHUTDOWNMODE_GRAYOUT", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_OSSHUTDOWNMODE_GRAYOUT_INFO", ReplyField::Number}}}},
                          parent)
{
}
