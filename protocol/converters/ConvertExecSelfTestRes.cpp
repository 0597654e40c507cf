/*
 * Gives EchoResultConverter the command name and the item that repeats the code.
 */
#include "ConvertExecSelfTestRes.h"

ConvertExecSelfTestRes::ConvertExecSelfTestRes(QObject *parent)
    : EchoResultConverter("EXEC_SELF_TEST", "ITEM_MANUAL_OPERATE_SELF_TEST", parent)
{
}
