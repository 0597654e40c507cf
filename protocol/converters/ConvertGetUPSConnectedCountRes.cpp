/*
 * Sets up the base converter to take one number from the reply and store it under one item name.
 */
#include "ConvertGetUPSConnectedCountRes.h"

ConvertGetUPSConnectedCountRes::ConvertGetUPSConnectedCountRes(QObject *parent)
    : GroupReplyConverter("GET_UPS_CONNECTED_COUNT", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_GET_UPS_CONNECTED_COUNT", ReplyField::Number}}}},
                          parent)
{
}
