/*
 * Names the data log save reply for the base converter, without item groups.
 */
#include "ConvertSaveDatalogRes.h"

ConvertSaveDatalogRes::ConvertSaveDatalogRes(QObject *parent)
    : GroupReplyConverter("SAVE_DATALOG", ReadingStyle::TwoStep, {}, parent)
{
}
