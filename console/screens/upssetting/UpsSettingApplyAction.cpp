/*
 * Exchanges a write and then a read, using the entries and commands given at construction and the
 * UPS id from the event. A refused write does not stop the sequence: the read still follows, so
 * the screen change comes after fresh values and before the popup. If either exchange goes
 * unanswered, the screen is not changed.
 */
#include "upssetting/UpsSettingApplyAction.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "common/RefusalPopup.h"

UpsSettingApplyAction::UpsSettingApplyAction(QString setEntry, QString setCommand,
                                             QString readEntry, QString readCommand,
                                             QObject *parent)
    : UpsScreenAction(parent), m_setEntry(std::move(setEntry)), m_setCommand(std::move(setCommand)),
      m_readEntry(std::move(readEntry)), m_readCommand(std::move(readCommand))
{
}

bool UpsSettingApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    const QString upsId = eventData(event);
    DataClass *set = entry(m_setEntry);
    if (!set)
        return false;
    // prepare() comes first, so argument1 ends up as the event's id whatever an override writes
    // there.
    if (CommandClass *setCommand = command(set, m_setCommand)) {
        prepare(setCommand);
        setCommand->argument1 = upsId;
    }
    if (!sendData(set))
        return false;
    const int worst = worstResult(set);
    // A worst result of -5 is a refusal and picks the popup; 0 or 1 counts as taken.
    const bool refused = worst < 0;

    DataClass *read = entry(m_readEntry);
    CommandClass *readCommand = command(read, m_readCommand);
    if (!readCommand)
        return false;
    readCommand->argument1 = upsId;
    readCommand->destination = QStringLiteral("UPSController");
    if (!sendData(read))
        return false;
    // No current voltage or sensitivity: show none rather than a stale one.
    if (m_readCommand == QLatin1String("GET_SELECTED_SENSITIVITY") &&
        readCommand->result.toInt() == 1) {
        readCommand->itemMap[QStringLiteral("ITEM_UPS_SETTING_SELECTED_VOLTAGE")] = QString();
        readCommand->itemMap[QStringLiteral("ITEM_UPS_SETTING_SELECTED_SENSITIVITY")] = QString();
    }

    changeScreen(QStringLiteral("SCREEN_ID_UPS_SETTING"));
    if (refused) {
        popup(failurePopup(worst, QStringLiteral("999")));
        return false;
    }
    return toast(QStringLiteral("0"));
}

// Tells only that an answer came, which may still be a refusal; execActionEvent() therefore checks
// worstResult() after a true return.
bool UpsSettingApplyAction::sendData(DataClass *data)
{
    return exchange(data) == Outcome::Answered;
}
