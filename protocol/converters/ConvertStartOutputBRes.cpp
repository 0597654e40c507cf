/*
 * Stores the number of "RES_START_OUTPUT_B_CONTROL{%n}" twice, even when it is not 0.
 */
#include "ConvertStartOutputBRes.h"

ConvertStartOutputBRes::ConvertStartOutputBRes(QObject *parent)
    : EchoResultConverter("START_OUTPUT_B_CONTROL", "ITEM_MANUAL_OPERATE_OUTPUT_B_START", parent)
{
}
