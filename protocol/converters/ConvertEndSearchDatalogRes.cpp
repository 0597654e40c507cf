/*
 * Selects two-step reading in the base, with no groups after the result.
 */
#include "ConvertEndSearchDatalogRes.h"

ConvertEndSearchDatalogRes::ConvertEndSearchDatalogRes(QObject *parent)
    : GroupReplyConverter("END_SEARCH_DATALOG", ReadingStyle::TwoStep, {}, parent)
{
}
