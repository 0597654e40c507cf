/*
 * Names the event log save reply for the base converter, without item groups.
 */
#include "ConvertSaveEventlogRes.h"

ConvertSaveEventlogRes::ConvertSaveEventlogRes(QObject *parent)
    : GroupReplyConverter("SAVE_EVENTLOG", ReadingStyle::TwoStep, {}, parent)
{
}
