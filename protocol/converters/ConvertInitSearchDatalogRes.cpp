/*
 * Names the data log search reply for the base converter, without item groups.
 */
#include "ConvertInitSearchDatalogRes.h"

ConvertInitSearchDatalogRes::ConvertInitSearchDatalogRes(QObject *parent)
    : GroupReplyConverter("INIT_SEARCH_DATALOG", ReadingStyle::TwoStep, {}, parent)
{
}
