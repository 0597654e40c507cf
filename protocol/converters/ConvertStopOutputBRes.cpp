/*
 * Any number in "RES_STOP_OUTPUT_B_CONTROL{%n}" makes the conversion succeed, negative ones
 * included.
 */
#include "ConvertStopOutputBRes.h"

ConvertStopOutputBRes::ConvertStopOutputBRes(QObject *parent)
    : EchoResultConverter("STOP_OUTPUT_B_CONTROL", "ITEM_MANUAL_OPERATE_OUTPUT_B_STOP", parent)
{
}
