/*
 * Gives GroupReplyConverter the command name, two-step reading and no item groups.
 */
#include "ConvertAutoSearchComportRes.h"

ConvertAutoSearchComportRes::ConvertAutoSearchComportRes(QObject *parent)
    : GroupReplyConverter("AUTO_SEARCH_PORT", ReadingStyle::TwoStep, {}, parent)
{
}
