/*
 * Names the event log search reply for the base converter, without item groups.
 */
#include "ConvertInitSearchEventLogRes.h"

ConvertInitSearchEventLogRes::ConvertInitSearchEventLogRes(QObject *parent)
    : GroupReplyConverter("INIT_SEARCH_EVENTLOG", ReadingStyle::TwoStep, {}, parent)
{
}
