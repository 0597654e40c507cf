/*
 * Sends the search type entry and returns false whether or not it passed; sendPassed shows the
 * refusal popup.
 */
#include "comsetting/ComSettingSetComSearchTypeAction.h"

ComSettingSetComSearchTypeAction::ComSettingSetComSearchTypeAction(QObject *parent)
    : ComSettingAction(parent)
{
}

bool ComSettingSetComSearchTypeAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    sendPassed(QStringLiteral("DATA_ID_SET_COMSEARCH_TYPE"));
    return false;
}
