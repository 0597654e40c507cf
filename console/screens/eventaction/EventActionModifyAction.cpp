/*
 * Asks the agent for one script's event ids and shows the screen again once they have arrived. The
 * event's data text must parse as a number, which becomes the command's first argument. The id
 * item is emptied before the exchange, so a failure from there on leaves no ids of another script.
 */
#include "eventaction/EventActionModifyAction.h"

#include "CommandClass.h"
#include "DataClass.h"

#include <QDebug>

namespace {
const QString EVENT_IDS = QStringLiteral("ITEM_EVENT_ACTION_EVENT_ID");
}

EventActionModifyAction::EventActionModifyAction(QObject *parent) : UpsScreenAction(parent) {}

bool EventActionModifyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    bool numeric = false;
    const int scriptNumber = eventData(event).toInt(&numeric);
    if (!numeric) {
        // Script 0 may exist; a malformed request must not load it.
        qWarning() << "event action: no script number in" << eventData(event);
        return false;
    }
    DataClass *read = entry(QStringLiteral("DATA_ID_GET_EVENT_ACTION"));
    CommandClass *get = command(read, QStringLiteral("GET_EVENT_ACTION"));
    if (!get || !entry(QStringLiteral("SCREEN_ID_ACTION_SETTING")))
        return false;
    get->argument1 = scriptNumber;
    // Whatever goes wrong below, the previous script's ids are gone.
    get->itemMap[EVENT_IDS] = QString();
    if (exchange(read, Write::AfterCheck) != Outcome::Answered)
        return false;
    bool answered = false;
    // toInt() gives 0 for text that is not a number, so the flag is needed to tell such a result
    // from a real 0.
    if (get->result.toInt(&answered) < 0 || !answered) {
        get->itemMap[EVENT_IDS] = QString();
        popup(QStringLiteral("999"));
        return false;
    }
    changeScreen(QStringLiteral("SCREEN_ID_ACTION_SETTING"));
    return true;
}
