/*
 * Keeps a list of open searches in step with the commands forwarded for a console. note() looks
 * the command up in a table, which gives its log and its kind, then adds or removes entries in
 * m_open using the handle read from the reply or from the inner command. takeEndCommands() turns
 * whatever is left into end commands and empties the list.
 */
#include "ConsoleSearches.h"

#include "MessageGrammar.h"

#include <algorithm>

namespace {

struct Command
{
    const char *name;
    const char *log;
    enum Kind
    {
        Begin,
        BeginAscending,
        End,
        Init
    } kind;
};

// Names are compared whole, so the _ASC rows cannot be mistaken for the plain ones and the order
// of rows does not matter.
const Command kCommands[] = {
    {"BEGIN_SEARCH_EVENTLOG", "EVENTLOG", Command::Begin},
    {"BEGIN_SEARCH_EVENTLOG_ASC", "EVENTLOG", Command::BeginAscending},
    {"END_SEARCH_EVENTLOG", "EVENTLOG", Command::End},
    {"INIT_SEARCH_EVENTLOG", "EVENTLOG", Command::Init},
    {"BEGIN_SEARCH_DATALOG", "DATALOG", Command::Begin},
    {"BEGIN_SEARCH_DATALOG_ASC", "DATALOG", Command::BeginAscending},
    {"END_SEARCH_DATALOG", "DATALOG", Command::End},
    {"INIT_SEARCH_DATALOG", "DATALOG", Command::Init},
};

// The number in the format's "%n" at the start of text, if it reads.
bool numberIn(const std::string &text, const std::string &format, long long *number)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    char *cursor = buffer.data();
    parameter values[3];
    if (Parse(&cursor, format.c_str(), values, nullptr) != 0)
        return false;
    *number = values[0].value.number;
    return true;
}

} // namespace

void ConsoleSearches::note(const std::string &destination, const std::string &command,
                           const std::string &innerCommand, const std::string &reply)
{
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const Command &c) { return command == c.name; });
    if (found == std::end(kCommands))
        return;
    const std::string log = found->log;
    const auto sameLog = [&](const Search &s) {
        return s.destination == destination && s.log == log;
    };
    long long handle = 0;
    switch (found->kind) {
    case Command::Begin:
    case Command::BeginAscending:
        // A reply "RES_BEGIN_SEARCH_DATALOG{0}{17}" records handle 17 for DATALOG; a reply that
        // does not fit the format records nothing.
        if (numberIn(reply, "RES_" + command + "{0}{%n}", &handle))
            m_open.push_back({destination, log, handle, found->kind == Command::BeginAscending});
        break;
    case Command::End:
        // The handle stands in the inner command, as the expected reply holds only the result. Any
        // other reply leaves the search listed, so takeEndCommands() still ends it.
        if (numberIn(innerCommand, command + "(%n)", &handle) && reply == "RES_" + command + "{0}")
            m_open.erase(
                std::remove_if(m_open.begin(), m_open.end(),
                               [&](const Search &s) { return sameLog(s) && s.handle == handle; }),
                m_open.end());
        break;
    case Command::Init:
        // The component drops its descending searches.
        m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                    [&](const Search &s) { return sameLog(s) && !s.ascending; }),
                     m_open.end());
        break;
    }
}

std::vector<std::pair<std::string, std::string>> ConsoleSearches::takeEndCommands()
{
    std::vector<std::pair<std::string, std::string>> commands;
    for (const Search &search : m_open)
        commands.emplace_back(search.destination, "END_SEARCH_" + search.log + "(" +
                                                      std::to_string(search.handle) + ")");
    m_open.clear();
    return commands;
}
