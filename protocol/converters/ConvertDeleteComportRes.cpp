/*
 * Only configures the base: two-step reading with an empty group list.
 */
#include "ConvertDeleteComportRes.h"

ConvertDeleteComportRes::ConvertDeleteComportRes(QObject *parent)
    : GroupReplyConverter("DELETE_COMPORT", ReadingStyle::TwoStep, {}, parent)
{
}
