/*
 * Sets the command name and two-step style, and declares no items.
 */
#include "ConvertDeleteAllEventlogRes.h"

ConvertDeleteAllEventlogRes::ConvertDeleteAllEventlogRes(QObject *parent)
    : GroupReplyConverter("DELETE_ALL_EVENTLOG", ReadingStyle::TwoStep, {}, parent)
{
}
