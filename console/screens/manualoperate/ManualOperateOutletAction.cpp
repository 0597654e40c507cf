/*
 * Runs an outlet order and then a state query for the same UPS, with the entry and command names
 * supplied by the subclass's constructor.
 */
#include "manualoperate/ManualOperateOutletAction.h"

#include "DataClass.h"

ManualOperateOutletAction::ManualOperateOutletAction(QString orderEntry, QString orderCommand,
                                                     QString stateEntry, QString stateCommand,
                                                     QObject *parent)
    : UpsScreenAction(parent), m_orderEntry(std::move(orderEntry)),
      m_orderCommand(std::move(orderCommand)), m_stateEntry(std::move(stateEntry)),
      m_stateCommand(std::move(stateCommand))
{
}

bool ManualOperateOutletAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    const QString upsId = eventData(event);
    DataClass *order = entry(m_orderEntry);
    if (!setFirstArgument(order, {m_orderCommand}, upsId))
        return false;
    if (!sendData(order))
        return false;
    // A refused order does not stop the sequence: the result is kept for the return value and the
    // state is still read.
    const bool carriedOut = worstResult(order) >= 0;
    DataClass *state = entry(m_stateEntry);
    if (!setFirstArgument(state, {m_stateCommand}, upsId))
        return false;
    // Without an answer to the state query the screen is not redrawn, and false is returned even
    // if the order was carried out.
    if (exchange(state) != Outcome::Answered)
        return false;
    changeScreen(QStringLiteral("SCREEN_ID_MANUAL_OPERATE"));
    return carriedOut;
}

bool ManualOperateOutletAction::sendData(DataClass *entry)
{
    return reportingExchange(entry);
}
