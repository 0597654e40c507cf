/*
 * Handles the reply named just "CANCEL", with an empty group table.
 */
#include "ConvertScriptTestCancelRes.h"

ConvertScriptTestCancelRes::ConvertScriptTestCancelRes(QObject *parent)
    : GroupReplyConverter("CANCEL", ReadingStyle::TwoStep, {}, parent)
{
}
