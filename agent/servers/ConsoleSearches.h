#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// The event-log and data-log searches the logged-on console has begun and not
// yet ended. A search holds its day files and positions until it is ended; a
// console that goes away without ending its searches would leave them open
// for the life of the agent, so the logon ends them when it ends.
class ConsoleSearches
{
public:
    // Notes what a command forwarded to a component did, from its reply.
    void note(const std::string &destination, const std::string &command,
              const std::string &innerCommand, const std::string &reply);
    // The component and the end command of each search still open, in the
    // order they began; forgets them.
    std::vector<std::pair<std::string, std::string>> takeEndCommands();
    bool empty() const { return m_open.empty(); }

private:
    struct Search
    {
        std::string destination;
        std::string log; // "EVENTLOG" or "DATALOG"
        long long handle = 0;
        bool ascending = false;
    };
    std::vector<Search> m_open;
};
