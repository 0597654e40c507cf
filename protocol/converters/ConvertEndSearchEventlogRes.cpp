/*
 * Supplies the base with a command name and an empty group list.
 */
#include "ConvertEndSearchEventlogRes.h"

ConvertEndSearchEventlogRes::ConvertEndSearchEventlogRes(QObject *parent)
    : GroupReplyConverter("END_SEARCH_EVENTLOG", ReadingStyle::TwoStep, {}, parent)
{
}
