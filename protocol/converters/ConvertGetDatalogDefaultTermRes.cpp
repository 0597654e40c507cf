/*
 * Maps one group of three numbers by position. The item names end in _DEFAULT, which keeps them
 * apart from the _GET items of "GET_DATALOG_TERM".
 */
#include "ConvertGetDatalogDefaultTermRes.h"

ConvertGetDatalogDefaultTermRes::ConvertGetDatalogDefaultTermRes(QObject *parent)
    : GroupReplyConverter(
          "GET_DATALOG_DEFAULT_TERM", ReadingStyle::TwoStep,
          {{"{%n,%n,%n}",
            {{"ITEM_DATALOG_MAX_RECORD_TIME_DEFAULT", ReplyField::Number},
             {"ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_DEFAULT", ReplyField::Number},
             {"ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_DEFAULT", ReplyField::Number}}}},
          parent)
{
}
