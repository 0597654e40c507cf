/*
 * Maps one group of three numbers to items by position, so swapping two fields would exchange
 * their values without a read error.
 */
#include "ConvertGetDatalogTermRes.h"

ConvertGetDatalogTermRes::ConvertGetDatalogTermRes(QObject *parent)
    : GroupReplyConverter(
          "GET_DATALOG_TERM", ReadingStyle::TwoStep,
          {{"{%n,%n,%n}",
            {{"ITEM_DATALOG_MAX_RECORD_TIME_GET", ReplyField::Number},
             {"ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_GET", ReplyField::Number},
             {"ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_GET", ReplyField::Number}}}},
          parent)
{
}
