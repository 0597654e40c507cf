/*
 * Refreshes the page by a fixed order of exchanges on the shared data table. The UPS list goes
 * first because its outcome picks the branch; the UPS or event commands follow, and the
 * communication settings come last. Arguments are written into the table's own commands and
 * results are read from the same objects, so each exchange leaves its reply where the next step
 * looks for it. A UPS command with a negative result has its items blanked, while an exchange
 * without a usable reply stops the run.
 */
#include "toppage/TopPageInfoUpdateDspAction.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "common/UpsCheckedExchange.h"

namespace {

const QString UPS_LIST = QStringLiteral("DATA_ID_UPS_LIST");
const QString TOP_UPS_INFO = QStringLiteral("DATA_ID_TOP_UPS_INFO");
const QString GRAPH_BORDER = QStringLiteral("DATA_ID_TOP_UPS_GRAPH_BORDER");
const QString COM_INFO = QStringLiteral("DATA_ID_GET_COM_INFO");
const QString HEADLINE_EVENTLOG = QStringLiteral("GET_HEADLINE_EVENTLOG");

// The commands a refresh sends for the picked UPS: where each goes, and what
// its items hold when the UPS has nothing to show.
struct UpsCommandRow
{
    const char *entry;
    const char *command;
    const char *destination;
    // True blanks the command's items to an empty string, false to the number 0.
    bool textItems;
};

// prepareUpsCommands() and clearUpsValues() both walk this table, so a row added here is sent and
// blanked alike. GET_HEADLINE_EVENTLOG is no row: its argument is a count instead of a UPS id, and
// its items survive the clearing.
const UpsCommandRow UPS_COMMANDS[] = {
    {"DATA_ID_TOP_UPS_INFO", "GET_BATTERY_INFO", "UPSController", true},
    {"DATA_ID_TOP_UPS_INFO", "GET_NEXT_SHUTDOWN_INFO", "SchedulerComponent", true},
    {"DATA_ID_TOP_UPS_INFO", "GET_UPS_STATUS", "UPSController", false},
    {"DATA_ID_TOP_UPS_GRAPH_BORDER", "GET_UPS_STATUS_GRAPH_BORDER", "UPSController", false},
};

// Passes over a null command, so callers can hand in the result of a lookup unchecked.
void prepare(CommandClass *command, const QString &destination, const QVariant &argument)
{
    if (!command)
        return;
    command->destination = destination;
    command->argument1 = argument;
    command->sendFlags = CommandClass::SEND_ARGUMENTS;
}

// A missing entry, command or item gives an empty string; the UPS commands are then still sent,
// with that empty id. The table itself must not be null.
QString selectedUpsId(const DataClassController *table)
{
    const DataClass *local =
        table->dataClassMap.value(QStringLiteral("DATA_LOCAL_ID_TOP_UPS_INFO"));
    const CommandClass *command =
        local ? local->commandMap.value(QStringLiteral("UPS_INFO_LOCALDATA")) : nullptr;
    return command
               ? command->itemMap.value(QStringLiteral("ITEM_UPS_TOP_SELECT_LOCALDATA")).toString()
               : QString();
}

} // namespace

TopPageInfoUpdateDspAction::TopPageInfoUpdateDspAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

TopPageInfoUpdateDspAction::TopPageInfoUpdateDspAction(QLatin1String name,
                                                       InterfaceAppController *controller,
                                                       DataClassController *dataClasses,
                                                       QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    Q_UNUSED(dataClasses)
}

// Judges in two steps: first whether a reply was accepted at all, then the result of each command
// in it. A single -1 makes the outcome NegativeResult; a record without commands counts as Passed.
TopPageInfoUpdateDspAction::Outcome TopPageInfoUpdateDspAction::exchange(DataClass *record)
{
    if (!exchangeWithUpsCheck(this, record))
        return Outcome::Failed;
    return failedCommands(record).isEmpty() ? Outcome::Passed : Outcome::NegativeResult;
}

// A null command counts as failed. Results of 0, 3 and -1 put only the third command's key in the
// list, and a result that is no number converts to 0 and stays out of it.
QStringList TopPageInfoUpdateDspAction::failedCommands(const DataClass *record)
{
    QStringList failed;
    for (auto command = record->commandMap.constBegin(); command != record->commandMap.constEnd();
         ++command) {
        if (!command.value() || command.value()->result.toInt() < 0)
            failed << command.key();
    }
    return failed;
}

// Names without a row in UPS_COMMANDS are passed over, so the list from failedCommands() can be
// handed in whole.
void TopPageInfoUpdateDspAction::clearUpsValues(const QStringList &commands)
{
    for (const UpsCommandRow &row : UPS_COMMANDS) {
        if (!commands.contains(QLatin1String(row.command)))
            continue;
        DataClass *record = entry(QLatin1String(row.entry));
        CommandClass *command =
            record ? record->commandMap.value(QLatin1String(row.command)) : nullptr;
        if (!command)
            continue;
        const QVariant empty = row.textItems ? QVariant(QString()) : QVariant(0);
        // The keys stay in the map and only the values change, so a reader still finds each item.
        for (auto item = command->itemMap.begin(); item != command->itemMap.end(); ++item)
            item.value() = empty;
    }
}

// Must run before the two records are exchanged, since it writes into the commands they send. The
// event-log command lies in the same entry as three of the four rows and goes out with them,
// carrying the count 2 instead of the id.
void TopPageInfoUpdateDspAction::prepareUpsCommands(const QString &upsId)
{
    for (const UpsCommandRow &row : UPS_COMMANDS) {
        DataClass *record = entry(QLatin1String(row.entry));
        if (record)
            prepare(record->commandMap.value(QLatin1String(row.command)),
                    QLatin1String(row.destination), upsId);
    }
    if (DataClass *info = entry(TOP_UPS_INFO))
        prepare(info->commandMap.value(HEADLINE_EVENTLOG), QStringLiteral("EventLogComponent"),
                kHeadlineEvents);
}

// Both events carry the same payload. With reflect set, the second result replaces the first, so
// the caller learns how CMD_ID_REFLECT went.
bool TopPageInfoUpdateDspAction::showScreen(const DataClass &screen, bool reflect)
{
    AbstractAppData payload(ConvertUtils().convToVariant(DataClass(screen)));
    bool result = AppEventTransmit::sendEventToController(
        AppEventNames::VIEW_MAIN, AppEventNames::CMD_ID_CHANGE, &payload, name(), controller());
    if (reflect)
        result = AppEventTransmit::sendEventToController(AppEventNames::VIEW_MAIN,
                                                         AppEventNames::CMD_ID_REFLECT, &payload,
                                                         name(), controller());
    return result;
}

bool TopPageInfoUpdateDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (event->eventId() != AppEventNames::EVT_ID_RUN || !event->appData())
        return false;
    const EventData request = ConvertUtils().convToEventData(event->appData()->getData());
    DataClass *screen = entry(request.target);
    DataClass *upsList = entry(UPS_LIST);
    DataClass *info = entry(TOP_UPS_INFO);
    DataClass *borders = entry(GRAPH_BORDER);
    DataClass *comInfo = entry(COM_INFO);
    // All five entries must exist before anything is sent; the branches below use them without
    // further checks.
    if (!screen || !upsList || !info || !borders || !comInfo)
        return false;

    bool shown = false;
    bool result = false;
    switch (exchange(upsList)) {
    case Outcome::Passed: {
        prepareUpsCommands(selectedUpsId(dataClasses()));
        // A UPS command the agent refused leaves nothing of that UPS worth
        // showing; the page goes on refreshing so it recovers by itself.
        for (DataClass *record : {info, borders}) {
            // If GET_UPS_STATUS comes back as -1 and the others as 0, only its items turn to 0,
            // and the battery and shutdown texts stay. A failed exchange of info returns before
            // borders is sent.
            const Outcome outcome = exchange(record);
            if (outcome == Outcome::Failed)
                return false;
            if (outcome == Outcome::NegativeResult)
                clearUpsValues(failedCommands(record));
        }
        break;
    }
    case Outcome::NegativeResult: {
        // The agent has no UPS: only the events, on the table's own command
        // so that the reply lands in the table.
        CommandClass *headline = info->commandMap.value(HEADLINE_EVENTLOG);
        if (!headline)
            return false;
        // The temporary entry takes over the url of info but holds just the event-log command, so
        // no UPS command goes out with it.
        DataClass eventsOnly(TOP_UPS_INFO, info->url);
        eventsOnly.commandMap.insert(HEADLINE_EVENTLOG, headline);
        prepare(headline, QStringLiteral("EventLogComponent"), kHeadlineEvents);
        if (exchange(&eventsOnly) != Outcome::Passed)
            return false;
        QStringList all;
        for (const UpsCommandRow &row : UPS_COMMANDS)
            all << QLatin1String(row.command);
        clearUpsValues(all);
        dataClasses()->setDataClassVar(QStringLiteral("ITEM_LOCAL_SELECT_UPS_NUM"), QString());
        // Drawn before the settings are asked for, so the emptied page is sent to the view even if
        // that exchange fails.
        result = showScreen(*screen, false);
        shown = true;
        break;
    }
    case Outcome::Failed:
        // Lost connection or communication error: already reported, and the
        // console may be back at the agent list. Nothing more to ask.
        return false;
    }

    for (CommandClass *command : qAsConst(comInfo->commandMap)) {
        if (command)
            command->argument1 = 0;
    }
    // With UPSes nothing has been drawn yet, so a failure here gives false; without them, the
    // outcome of the earlier redraw is returned.
    if (exchange(comInfo) != Outcome::Passed)
        return shown ? result : false;
    return showScreen(*screen, true);
}
