/*
 * Hands the shared output-state converter the command and item for output B.
 */
#include "ConvertGetOutputBStateRes.h"

ConvertGetOutputBStateRes::ConvertGetOutputBStateRes(QObject *parent)
    : OutputStateConverter("GET_OUTPUT_B_STATE", "ITEM_OUTPUT_B_STATE", parent)
{
}
