/*
 * Declares one text group and overrides endsAtResult() to choose by the result's sign whether that
 * text is expected.
 */
#include "ConvertExecScriptSimulationRes.h"

namespace {
const char resultItem[] = "ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT";
}

ConvertExecScriptSimulationRes::ConvertExecScriptSimulationRes(QObject *parent)
    : GroupReplyConverter("EXEC_SCRIPT_SIMULATION", ReadingStyle::TwoStep,
                          {{"{%s}", {{resultItem, ReplyField::Text}}}}, parent)
{
}

bool ConvertExecScriptSimulationRes::endsAtResult(qint64 result,
                                                  QMap<QString, QVariant> *items) const
{
    // A result of -1 goes on to the text; 0 ends here.
    if (result < 0)
        return false;
    items->insert(resultItem, QVariant(QString("")));
    return true;
}
