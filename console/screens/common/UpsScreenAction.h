#pragma once

#include "AbstractActionObject.h"

#include <QString>

class AbstractAppEvent;
class CommandClass;
class DataClass;
class ExternalCommunicationDataClass;

// Shared steps of the UPS screens' actions (manual operation, UPS settings,
// UPS start-up settings): one request for one dictionary entry and the
// reaction to its outcome, and the commands these screens send the view.
class UpsScreenAction : public AbstractActionObject
{
    Q_OBJECT
public:
    // What became of one request.
    enum class Outcome
    {
        TransportFailed, // popup "22" shown, disconnected, agent list shown
        NoAnswer,        // the adapter was busy and sent nothing
        Rejected,        // the reply check refused the reply, or the UPS-count check
                         // before the request failed, and reacted to it
        Answered,        // the reply is in the entry
    };
    // When the reply is written into the entry: before the reply check (the
    // screens' own exchanges), or only once the check accepted it.
    enum class Write
    {
        BeforeCheck,
        AfterCheck
    };
    // What a lost link does besides popup "22" and the disconnect: back to
    // the agent list, or stay (the log screens' end of a search).
    enum class LostLink
    {
        ToAgentList,
        StayOnScreen
    };

    explicit UpsScreenAction(QObject *parent = nullptr);

    static bool isRun(AbstractAppEvent *event);
    // The event's data text: the UPS id the screen passed.
    static QString eventData(AbstractAppEvent *event);
    static QString eventScreen(AbstractAppEvent *event);

protected:
    DataClass *entry(const QString &id) const;
    static CommandClass *command(DataClass *entry, const QString &name);
    // Sets the first argument of each named command of the entry; false when
    // the entry lacks one of them.
    static bool setFirstArgument(DataClass *entry, const QStringList &commands,
                                 const QVariant &value);

    // One request with the UPS-count check.
    Outcome exchange(DataClass *entry, Write write = Write::BeforeCheck,
                     LostLink lost = LostLink::ToAgentList);
    // Answered only when the reply passed the check; with the reply still
    // in hand when it did not, for a caller that reads it differently.
    Outcome exchangeKeepingReply(DataClass *entry, ExternalCommunicationDataClass *reply);
    bool passesReplyCheck(const QVariant &reply);

    // The lowest result of the entry's commands (0 when none is negative).
    static int worstResult(const DataClass *entry);
    // Popup "999" when a command of the entry came back negative; true when
    // none did.
    bool reportNegativeResult(const DataClass *entry);

    // The manual operation screen's two exchanges: both end at a failed
    // request; the reporting one also shows "999" for a negative result
    // and then goes on.
    bool reportingExchange(DataClass *entry);
    bool silentExchange(DataClass *entry);

    bool changeScreen(const QString &screenId);
    bool reflect(const QString &entryId);
    bool toast(const QString &messageId);
    bool popup(const QString &messageId);

private:
    bool toView(QLatin1String command, const QVariant &payload);
};
