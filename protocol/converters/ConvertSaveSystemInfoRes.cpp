/*
 * Names the system info save reply for the base converter, without item groups.
 */
#include "ConvertSaveSystemInfoRes.h"

ConvertSaveSystemInfoRes::ConvertSaveSystemInfoRes(QObject *parent)
    : GroupReplyConverter("SAVE_SYSTEM_INFO", ReadingStyle::TwoStep, {}, parent)
{
}
