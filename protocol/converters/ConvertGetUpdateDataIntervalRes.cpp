/*
 * Describes a reply with a single numeric group to the base converter, which does the reading.
 */
#include "ConvertGetUpdateDataIntervalRes.h"

ConvertGetUpdateDataIntervalRes::ConvertGetUpdateDataIntervalRes(QObject *parent)
    : GroupReplyConverter(
          "GET_UPDATEDATA_INTERVAL", ReadingStyle::TwoStep,
          {{"{%n}", {{"ITEM_COM_SETTING_DATA_UPDATE_TIME_GET", ReplyField::Number}}}}, parent)
{
}
