/*
 * Describes the shutdown parameters to the shared group converter as one group of twelve numbers
 * and a closing text.
 */
#include "ConvertGetShutdownParamRes.h"

// The order of the entries is the order of the values: the output selection is first, and outputs
// A, B and C are the tenth to twelfth. The thirteenth entry has no name, yet it must stay as long
// as the pattern ends in "%s", so that each placeholder has its entry.
ConvertGetShutdownParamRes::ConvertGetShutdownParamRes(QObject *parent)
    : GroupReplyConverter("GET_SHUTDOWN_PARAM", ReadingStyle::TwoStep,
                          {{"{%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%s}",
                            {{"ITEM_SHUTDOWN_PARAM_UPS_OUTPUT_SELECT", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_WAIT_TIME", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_START_DELAY_TIME", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_EXCOMMAND_EXEC_TIME", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_NECESSART_TIME", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_OS_CLOSE_MODE", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_VSERVER_CLOSE_MODE", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_UPS_AUTO_STOP", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_GUEST_OS_CLOSE_MODE", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_OUTPUT_A", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_OUTPUT_B", ReplyField::Number},
                             {"ITEM_SHUTDOWN_PARAM_OUTPUT_C", ReplyField::Number},
                             {nullptr, ReplyField::Skip}}}},
                          parent)
{
}
