/*
 * Declares a group of two texts for the shared group converter, computer name first and OS second.
 */
#include "ConvertGetSystemPcInfoRes.h"

ConvertGetSystemPcInfoRes::ConvertGetSystemPcInfoRes(QObject *parent)
    : GroupReplyConverter(
          "GET_SYSTEM_PC_INFO", ReadingStyle::TwoStep,
          {{"{%s,%s}",
            {{"ITEM_SYS_PC_NAME", ReplyField::Text}, {"ITEM_SYS_OS", ReplyField::Text}}}},
          parent)
{
}
