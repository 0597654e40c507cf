/*
 * If "RES_SET_SHUTDOWN_OPTION{%n}" does not match, the command's earlier result stays.
 */
#include "ConvertSetShutdownOptionRes.h"

ConvertSetShutdownOptionRes::ConvertSetShutdownOptionRes(QObject *parent)
    : GroupReplyConverter("SET_SHUTDOWN_OPTION", ReadingStyle::TwoStep, {}, parent)
{
}
