/*
 * Maps six numbers to the live measurement items: input before output for voltage, then for
 * frequency, then the two capacities. The names are plain string keys, so the compiler cannot
 * notice a wrong one.
 */
#include "ConvertGetUpsStatusRes.h"

ConvertGetUpsStatusRes::ConvertGetUpsStatusRes(QObject *parent)
    : GroupReplyConverter("GET_UPS_STATUS", ReadingStyle::TwoStep,
                          {{"{%n,%n,%n,%n,%n,%n}",
                            {{"ITEM_UPS_INPUT_VOLTAGE", ReplyField::Number},
                             {"ITEM_UPS_OUTPUT_VOLUTAGE", ReplyField::Number},
                             {"ITEM_UPS_INPUT_FREQ", ReplyField::Number},
                             {"ITEM_UPS_OUTPUT_FREQ", ReplyField::Number},
                             {"ITEM_UPS_CONNECT_CAPACITY", ReplyField::Number},
                             {"ITEM_UPS_BATTERY_CAPACITY", ReplyField::Number}}}},
                          parent)
{
}
