/*
 * Hands the shared output-state converter the command and item for output C.
 */
#include "ConvertGetOutputCStateRes.h"

ConvertGetOutputCStateRes::ConvertGetOutputCStateRes(QObject *parent)
    : OutputStateConverter("GET_OUTPUT_C_STATE", "ITEM_OUTPUT_C_STATE", parent)
{
}
