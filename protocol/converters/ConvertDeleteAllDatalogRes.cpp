/*
 * Configures GroupReplyConverter for a two-step reply that fills no items.
 */
#include "ConvertDeleteAllDatalogRes.h"

ConvertDeleteAllDatalogRes::ConvertDeleteAllDatalogRes(QObject *parent)
    : GroupReplyConverter("DELETE_ALL_DATALOG", ReadingStyle::TwoStep, {}, parent)
{
}
