/*
 * Refreshes the entry from which ShutdownParamScriptInfoModel takes its rows, then changes the
 * screen; without an answer the screen change is not requested.
 */
#include "shutdownparam/ShutdownParamScriptListDspAction.h"

ShutdownParamScriptListDspAction::ShutdownParamScriptListDspAction(QObject *parent)
    : UpsScreenAction(parent)
{
}

bool ShutdownParamScriptListDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *scripts = entry(QStringLiteral("DATA_ID_EXTERNAL_EXEC_LIST"));
    if (!scripts || exchange(scripts, Write::AfterCheck) != Outcome::Answered)
        return false;
    return changeScreen(eventScreen(event));
}
