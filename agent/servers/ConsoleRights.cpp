/*
 * Answers whether an account may use a command, from a fixed table that ties rights to screens and
 * dictionary entries. entryCommands() first groups the data dictionary's commands by entry;
 * derived() then joins that map with the table into one command set per right, one for reading and
 * one for everything. Both are built on first use and kept for the life of the process, and
 * allows() only looks things up in them. A command that no table entry leads to is refused at each
 * level, so a new dictionary entry has to be added to the table before it can be used.
 */
#include "ConsoleRights.h"

#include "DataDictionaryTable.h"

#include <algorithm>
#include <map>

namespace {

using R = ConsoleRights;

// clang-format off
const std::vector<R::Screen> kScreens = {
    {"", "", {
        {"DATA_ID_KEEP_ALIVE", R::Reads},
        {"DATA_ID_USER_ACCESS_AUTH_UI", R::Reads},
        {"DATA_ID_UPS_LIST", R::Reads},
        {"DATA_ID_GET_UPS_CONNECTED_COUNT", R::Reads},
    }},
    {"UA_TOP", "SCREEN_ID_TOP", {
        {"DATA_ID_TOP_UPS_INFO", R::Reads},
        {"DATA_ID_TOP_UPS_GRAPH_BORDER", R::Reads},
        {"DATA_ID_GET_COM_INFO", R::Reads},
    }},
    {"UA_STD", "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING", {
        {"DATA_ID_GET_SHUTDOWN_PARAMETER_INFO", R::Reads},
        {"DATA_ID_GET_MAX_BACKUPTIME", R::Reads},
        {"DATA_ID_EXTERNAL_EXEC_LIST", R::Reads},
        {"DATA_ID_SHUTDOWN_PARAMETER_GRAYOUT", R::Reads},
        {"DATA_ID_SET_SHUTDOWN_PARAMETER_INFO", R::Changes},
        {"DATA_ID_SET_MAX_BACKUP_TIME", R::Changes},
    }},
    {"UA_STD", "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY", {
        {"DATA_ID_GET_SHUTDOWN_PARAMETER_INFO", R::Reads},
        {"DATA_ID_GET_MAX_BACKUPTIME", R::Reads},
        {"DATA_ID_SET_SHUTDOWN_PARAMETER_INFO", R::Changes},
    }},
    {"UA_STD_OPT", "SCREEN_ID_OPTION_SETTING", {
        {"DATA_ID_GET_SHUTDOWN_OPTION", R::Reads},
        {"DATA_ID_SET_SHUTDOWN_OPTION", R::Changes},
    }},
    {"UA_SCR", "SCREEN_ID_SCRIPT_SETTING", {
        {"DATA_ID_GET_SCRIPT_INFO_LIST", R::Reads},
        {"DATA_ID_GET_SCRIPT_INFO", R::Reads},
        {"DATA_ID_GET_SCRIPT_EXEC_RESULT", R::Reads},
        {"DATA_ID_SCRIPT_SIMULATION", R::Changes},
        {"DATA_ID_GET_SCRIPT_CANCEL", R::Changes},
        {"DATA_ID_SET_SCRIPT_INFO", R::Changes},
        {"DATA_ID_SCRIPT_DELETE", R::Changes},
        {"DATA_ID_SCRIPT_REPLACE", R::Changes},
    }},
    {"UA_SCH_REG", "SCREEN_ID_SCHEDULE_REGISTER", {
        {"DATA_ID_GET_SCHEDULE_LIST", R::Reads},
        {"DATA_ID_GET_CALENDAR_LIST", R::Reads},
        {"DATA_ID_GET_SCHEDULE_REGISTER", R::Reads},
        {"DATA_ID_CHECK_SCHEDULE_REGISTER", R::Reads},
        {"DATA_ID_SET_SCHEDULE_REGISTER", R::Changes},
        {"DATA_ID_ERASE_SCHEDULE", R::Changes},
    }},
    {"UA_SCH_SET", "SCREEN_ID_SCHEDULE_SETTING", {
        {"DATA_ID_GET_SCHEDULE_SHUTWARN", R::Reads},
        {"DATA_ID_GET_SCHEDULE_DEFAULT_SHUTWARN", R::Reads},
        {"DATA_ID_SET_SCHEDULE_SHUTWARN", R::Changes},
    }},
    {"UA_EVE", "SCREEN_ID_EVENT_LOG", {
        {"DATA_ID_INIT_SEARCH_EVENTLOG", R::Reads},
        {"DATA_ID_BEGIN_SEARCH_EVENTLOG", R::Reads},
        {"DATA_ID_GET_SEARCH_EVENTLOG", R::Reads},
        {"DATA_ID_END_SEARCH_EVENTLOG", R::Reads},
        {"DATA_ID_GET_EVENTLOG_TERM", R::Reads},
        {"DATA_ID_GET_EVENTLOG_DEFAULT_TERM", R::Reads},
        {"DATA_ID_DELETE_ALL_EVENTLOG", R::Changes},
        {"DATA_ID_SET_EVENTLOG_TERM", R::Changes},
        {"DATA_ID_EVENTLOG_SAVE", R::Changes},
        {"DATA_ID_EVENTLOG_MAKE_PDF", R::Changes},
    }},
    {"UA_DAT", "SCREEN_ID_DATA_LOG", {
        {"DATA_ID_INIT_SEARCH_DATALOG", R::Reads},
        {"DATA_ID_BEGIN_SEARCH_DATALOG", R::Reads},
        {"DATA_ID_GET_SEARCH_DATALOG", R::Reads},
        {"DATA_ID_GET_DATALOG_THRESHOLD_VOLUTAGE", R::Reads},
        {"DATA_ID_END_SEARCH_DATALOG", R::Reads},
        {"DATA_ID_GET_DATALOG_OPTION", R::Reads},
        {"DATA_ID_GET_DATALOG_DEFAULT_OPTION", R::Reads},
        {"DATA_ID_DELETE_ALL_DATALOG", R::Changes},
        {"DATA_ID_SET_DATALOG_OPTION", R::Changes},
        {"DATA_ID_DATALOG_SAVE", R::Changes},
        {"DATA_ID_DATALOG_MAKE_PDF", R::Changes},
    }},
    {"UA_ACT", "SCREEN_ID_ACTION_SETTING", {
        {"DATA_ID_GET_EVENT_ACTION_LIST", R::Reads},
        {"DATA_ID_GET_EVENT_ACTION", R::Reads},
        {"DATA_ID_GET_SCRIPT_INFO_LIST", R::Reads},
        {"DATA_ID_SET_EVENT_ACTION", R::Changes},
        {"DATA_ID_DELETE_EVENT_ACTION", R::Changes},
    }},
    {"UA_UPS_STA", "SCREEN_ID_UPS_STARTUP_SETTING", {
        {"DATA_ID_GET_UPS_STARTUP_SETTING", R::Reads},
        {"DATA_ID_GET_UPS_DELAY_TIME_LIST", R::Reads},
        {"DATA_ID_GET_UPS_STARTUP_SETTING_GRAYOUT", R::Reads},
        {"DATA_ID_SET_UPS_STARTUP_SETTING", R::Changes},
    }},
    {"UA_UPS_SET", "SCREEN_ID_UPS_SETTING", {
        {"DATA_ID_GET_AUTO_BATTERY_TEST", R::Reads},
        {"DATA_ID_GET_SELECTED_SENSITIVITY", R::Reads},
        {"DATA_ID_GET_BATTERY_CHANGE_DATE", R::Reads},
        {"DATA_ID_GET_UPS_SENSITIVITY_LIST", R::Reads},
        {"DATA_ID_GET_UPS_SETTING_GRAYOUT", R::Reads},
        {"DATA_ID_SET_BATTERY_TEST", R::Changes},
        {"DATA_ID_SET_SENSITIVITY", R::Changes},
        {"DATA_ID_SET_UPS_BATTERY_CHANGE_INFO", R::Changes},
    }},
    {"UA_COM_SET", "SCREEN_ID_COMMUNICATION_SETTINGS", {
        {"DATA_ID_GET_COMPORT_LIST", R::Reads},
        {"DATA_ID_GET_COM_INFO", R::Reads},
        {"DATA_ID_GET_AVAILABLE_PORT", R::Reads},
        {"DATA_ID_GET_COMSEARCH_TYPE", R::Reads},
        {"DATA_ID_SET_COM_INFO", R::Changes},
        {"DATA_ID_SET_COMSEARCH_TYPE", R::Changes},
        {"DATA_ID_SET_COMPORT", R::Changes},
        {"DATA_ID_DELETE_COMPORT", R::Changes},
        {"DATA_ID_AUTO_SEARCH_COMPORT", R::Changes},
    }},
    {"UA_MAN", "SCREEN_ID_MANUAL_OPERATE", {
        {"DATA_ID_GET_RESULT_SELF_TEST", R::Reads},
        {"DATA_ID_GET_ENABLED_UPS_BUZZER", R::Reads},
        {"DATA_ID_GET_OUTPUT_B_STATE", R::Reads},
        {"DATA_ID_GET_OUTPUT_C_STATE", R::Reads},
        {"DATA_ID_GET_OUTPUT_CONTROL_GRAYOUT", R::Reads},
        {"DATA_ID_EXEC_SELF_TEST", R::Changes},
        {"DATA_ID_EXEC_BUZZER_TEST", R::Changes},
        {"DATA_ID_SET_BUZZER", R::Changes},
        {"DATA_ID_EXEC_USER_SHUTDOWN", R::Changes},
        {"DATA_ID_START_OUTPUT_B_CONTROL", R::Changes},
        {"DATA_ID_STOP_OUTPUT_B_CONTROL", R::Changes},
        {"DATA_ID_START_OUTPUT_C_CONTROL", R::Changes},
        {"DATA_ID_STOP_OUTPUT_C_CONTROL", R::Changes},
    }},
    {"UA_COM", "SCREEN_ID_COMMAND_SEND", {
        // A raw UPS command can change anything on the UPS.
        {"DATA_ID_SEND_UPS_RAW_COMMAND", R::Changes},
    }},
    {"UA_USE_ACC", "SCREEN_ID_USER_ACCESS_RIGHTS_SETTING", {
        {"DATA_ID_GET_USER_ACCESS_RIGHTS_LIST", R::Reads},
        {"DATA_ID_GET_USER_ACCESS_RIGHTS_INFO", R::Reads},
        {"DATA_ID_GET_USER_ACCESS_RIGHTS_LOG", R::Reads},
        {"DATA_ID_SET_USER_ACCESS_RIGHTS_INFO", R::Changes},
        {"DATA_ID_DELETE_USER_ACCESS_RIGHTS", R::Changes},
    }},
    {"UA_SYN", "SCREEN_ID_SYNCHRONIZATION_SETTING", {
        {"DATA_ID_GET_SYNC_PRIORITY", R::Reads},
        {"DATA_ID_SET_SYNC_PRIORITY", R::Changes},
    }},
    {"UA_VER", "SCREEN_ID_VERSION_INFO", {
        {"DATA_ID_GET_APP_VERSION", R::Reads},
    }},
    {"UA_ONL", "SCREEN_ID_ONLINE_HELP", {}},
    {"UA_SYS", "SCREEN_ID_SYSTEM_INFO", {
        {"DATA_ID_GET_SYSTEM_INFO", R::Reads},
        {"DATA_ID_GET_SYSTEM_INFO_GRAYOUT", R::Reads},
        // Saving and exporting write archives; importing replaces settings.
        {"DATA_ID_SAVE_SYSTEM_INFO", R::Changes},
        {"DATA_ID_IMPORT_SYSTEM_INFO", R::Changes},
        {"DATA_ID_EXPORT_SYSTEM_INFO", R::Changes},
    }},
    {"UA_ADM", "SCREEN_ID_ADMINISTRATOR_INFO", {
        {"DATA_ID_GET_ADMIN_INFO", R::Reads},
        {"DATA_ID_SET_ADMIN_INFO", R::Changes},
    }},
    {"UA_PRO", "SCREEN_ID_PRODUCT_PAGE", {}},
    {"UA_USE_REG", "SCREEN_ID_USER_REGISTER_PAGE", {}},
};
// clang-format on

const std::vector<std::string> kAlwaysGranted = {"", "UA_TOP"};

// The commands of each dictionary entry, in dictionary order.
const std::map<std::string, std::vector<std::string>> &entryCommands()
{
    // Built by the first caller and unchanged afterwards; the language makes concurrent first
    // calls wait for the one that builds it.
    static const std::map<std::string, std::vector<std::string>> commands = [] {
        std::map<std::string, std::vector<std::string>> map;
        // Carries the entry name from row to row, because a row with a null entry continues the
        // one before it. Rows (A, c1), (null, c2), (B, null), (null, c3) give A the commands c1
        // and c2, and B the command c3.
        std::string entry;
        for (int i = 0; i < DataDictionary::rowCount; ++i) {
            const DataDictionary::Row &row = DataDictionary::rows[i];
            if (row.entry)
                entry = row.entry;
            // A row without a command only sets the current entry; an entry that has no command in
            // its rows gets no key in the map.
            if (row.command)
                map[entry].push_back(row.command);
        }
        return map;
    }();
    return commands;
}

void addCommands(const ConsoleRights::Entry &entry, std::set<std::string> *commands)
{
    // A data id that the dictionary lacks adds nothing and raises no error, so a misspelt id in
    // the table shows up only as a refused command.
    const auto found = entryCommands().find(entry.dataId);
    if (found != entryCommands().end())
        commands->insert(found->second.begin(), found->second.end());
}

// Each set is derived once from the table.
struct Derived
{
    // Keyed by right, not by screen: the two screens under "UA_STD" fill one set, and granting
    // that right grants the commands of both.
    std::map<std::string, std::set<std::string>> byRight;
    // Holds a command as soon as one Reads entry leads to it, even if a Changes entry leads to it
    // too. Marking an entry as Reads therefore opens its commands to read-only accounts.
    std::set<std::string> reading;
    std::set<std::string> all;
};

const Derived &derived()
{
    // Needs kScreens to be built already. A first call from another source file's static
    // initializer could run before that, and the empty sets would then be kept for good.
    static const Derived sets = [] {
        Derived d;
        for (const ConsoleRights::Screen &screen : kScreens) {
            for (const ConsoleRights::Entry &entry : screen.entries) {
                // The key comes into being with a right's first entry. A right whose screen lists
                // no entries, such as "UA_ONL", gets none, and commandsOf() answers it with an
                // empty set.
                addCommands(entry, &d.byRight[screen.right]);
                addCommands(entry, &d.all);
                if (entry.use == ConsoleRights::Reads)
                    addCommands(entry, &d.reading);
            }
        }
        return d;
    }();
    return sets;
}

bool holds(const std::set<std::string> &set, const std::string &command)
{
    return set.count(command) != 0;
}

} // namespace

// Refers to the table itself, which lives as long as the process; callers need no copy.
const std::vector<ConsoleRights::Screen> &ConsoleRights::screens()
{
    return kScreens;
}

const std::vector<std::string> &ConsoleRights::alwaysGranted()
{
    return kAlwaysGranted;
}

std::set<std::string> ConsoleRights::commandsOf(const std::string &right)
{
    // Uses find() rather than operator[], since the sets are const and an unknown right must not
    // add a key. Unknown rights yield an empty set, so they grant nothing.
    const auto found = derived().byRight.find(right);
    return found == derived().byRight.end() ? std::set<std::string>() : found->second;
}

std::set<std::string> ConsoleRights::readingCommands()
{
    // Returned by value: a caller may alter its set without changing what allows() decides.
    return derived().reading;
}

std::set<std::string> ConsoleRights::allCommands()
{
    return derived().all;
}

bool ConsoleRights::allows(int level, const std::vector<std::string> &rights,
                           const std::string &command)
{
    // Comes before the level is looked at, so the session and top page commands pass for an
    // unknown level and for a custom account with an empty list.
    for (const std::string &right : kAlwaysGranted) {
        if (holds(commandsOf(right), command))
            return true;
    }
    switch (level) {
    case 0:
        // Full access still means the commands found through the table, not whatever text the
        // caller passes; an unknown command is refused here too.
        return holds(derived().all, command);
    case 1:
        // The rights list plays no part at this level: "UA_SCR" in the list of a read-only account
        // does not let it change scripts.
        return holds(derived().reading, command);
    case 2:
        // One matching right is enough, and it brings the changing commands of its screens as well
        // as the reading ones.
        return std::any_of(rights.begin(), rights.end(), [&command](const std::string &right) {
            // splitRights() yields an empty piece for an empty list. It names no granted screen,
            // and the commands kept under "" were already tested above.
            return !right.empty() && holds(commandsOf(right), command);
        });
    // Any other level, negative ones included, ends in refusal, so a damaged or newly added level
    // grants nothing extra until it has a case here.
    default:
        return false;
    }
}

// Keeps empty pieces and trims nothing: "UA_STD,,UA_SCR" gives three pieces with an empty one in
// the middle, and an empty list gives one empty piece. In "UA_STD, UA_SCR" the second piece keeps
// its leading space and matches no right.
std::vector<std::string> ConsoleRights::splitRights(const std::string &list)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        pieces.push_back(
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // The piece after the last comma has been added by now, so the result has one piece more
        // than the list has commas and is never empty.
        if (comma == std::string::npos)
            return pieces;
        // After a trailing comma start equals the length of the list, which substr() accepts; the
        // next round adds an empty piece and returns.
        start = comma + 1;
    }
}
