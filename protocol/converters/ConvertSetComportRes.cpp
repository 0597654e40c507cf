/*
 * Names the port selection reply for the base converter, without item groups.
 */
#include "ConvertSetComportRes.h"

ConvertSetComportRes::ConvertSetComportRes(QObject *parent)
    : GroupReplyConverter("SET_COMPORT", ReadingStyle::TwoStep, {}, parent)
{
}
