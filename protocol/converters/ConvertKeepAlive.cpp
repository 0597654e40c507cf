/*
 * Leaves the keep-alive reply to the base converter, with no item groups.
 */
#include "ConvertKeepAlive.h"

ConvertKeepAlive::ConvertKeepAlive(QObject *parent)
    : GroupReplyConverter("KEEP_ALIVE", ReadingStyle::TwoStep, {}, parent)
{
}
