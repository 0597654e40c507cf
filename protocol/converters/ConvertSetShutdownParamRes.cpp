/*
 * Stores the number of "RES_SET_SHUTDOWN_PARAM{%n}" as a 64-bit result, without items.
 */
#include "ConvertSetShutdownParamRes.h"

ConvertSetShutdownParamRes::ConvertSetShutdownParamRes(QObject *parent)
    : GroupReplyConverter("SET_SHUTDOWN_PARAM", ReadingStyle::TwoStep, {}, parent)
{
}
