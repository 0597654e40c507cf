/*
 * If "RES_START_OUTPUT_C_CONTROL{%n}" does not match, an item stored earlier stays unchanged.
 */
#include "ConvertStartOutputCRes.h"

ConvertStartOutputCRes::ConvertStartOutputCRes(QObject *parent)
    : EchoResultConverter("START_OUTPUT_C_CONTROL", "ITEM_MANUAL_OPERATE_OUTPUT_C_START", parent)
{
}
