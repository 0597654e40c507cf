/*
 * Result and item receive the same 64-bit number from "RES_STOP_OUTPUT_C_CONTROL{%n}".
 */
#include "ConvertStopOutputCRes.h"

ConvertStopOutputCRes::ConvertStopOutputCRes(QObject *parent)
    : EchoResultConverter("STOP_OUTPUT_C_CONTROL", "ITEM_MANUAL_OPERATE_OUTPUT_C_STOP", parent)
{
}
