/*
 * Runs three reads one after the other and shows the screen only when all have passed.
 */
#include "comsetting/ComSettingDspAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ComSettingDspAction::ComSettingDspAction(QObject *parent) : ComSettingAction(parent) {}

bool ComSettingDspAction::execActionEvent(AbstractAppEvent *event)
{
    // Popup "21" applies to a link lost in this first read; the two later reads keep the default
    // "22".
    if (!isRun(event) || !readSettings(0, QStringLiteral("21")))
        return false;
    if (!sendPassed(QStringLiteral("DATA_ID_GET_COMPORT_LIST")))
        return false;
    DataClass *searchType = entry(QStringLiteral("DATA_ID_GET_COMSEARCH_TYPE"));
    CommandClass *read = command(searchType, QStringLiteral("GET_COMSEARCH_TYPE"));
    if (!read)
        return false;
    // The command takes no argument.
    read->sendFlags = 0;
    if (send(searchType) != Sent::Passed)
        return false;
    return showScreen();
}
