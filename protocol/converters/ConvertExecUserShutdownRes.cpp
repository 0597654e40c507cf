/*
 * Passes the base its command name, two-step style and no groups.
 */
#include "ConvertExecUserShutdownRes.h"

ConvertExecUserShutdownRes::ConvertExecUserShutdownRes(QObject *parent)
    : GroupReplyConverter("EXEC_USER_SHUTDOWN", ReadingStyle::TwoStep, {}, parent)
{
}
