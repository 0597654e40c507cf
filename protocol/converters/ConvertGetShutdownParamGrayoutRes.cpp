#include "ConvertGetShutdownParamGrayoutRes.h"

ConvertGetShutdownParamGrayoutRes::ConvertGetShutdownParamGrayoutRes(QObject *parent)
    : GroupReplyConverter("GET_SHUTDOWN_PARAM_GRAYOUT", ReadingStyle::TwoStep,
                          {{"{%n,%n,%n}",
                            {{"ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY", ReplyField::Number}}}},
                          parent)
{
}
