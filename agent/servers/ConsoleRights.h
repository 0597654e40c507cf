#pragma once

#include <set>
#include <string>
#include <vector>

// Which console commands an account may have the login controller forward.
// The table names, for each right, the console screen it grants and the
// dictionary entries that screen uses, each marked as reading or changing;
// the commands come from the data dictionary's entries. Full access (level 0)
// allows every command, read-only (level 1) every reading command, custom
// rights (level 2) the commands of the granted screens. Every account may
// use what the session and the top page need.
class ConsoleRights
{
public:
    enum Use
    {
        Reads,
        Changes,
    };

    struct Entry
    {
        const char *dataId;
        Use use;
    };

    struct Screen
    {
        const char *right;  // "" for what every logged-on account needs
        const char *screen; // the console screen the right grants; "" for none
        std::vector<Entry> entries;
    };

    // The table itself, in the console's order of rights.
    static const std::vector<Screen> &screens();
    // Rights every account holds whatever its list says, as the console's
    // menu shows them.
    static const std::vector<std::string> &alwaysGranted();

    // The commands of one right (the dictionary commands of its screens'
    // entries), and those of every reading entry.
    static std::set<std::string> commandsOf(const std::string &right);
    static std::set<std::string> readingCommands();
    static std::set<std::string> allCommands();

    // Whether an account with this level and custom rights list may have the
    // command forwarded. Unknown levels get only what every account gets.
    static bool allows(int level, const std::vector<std::string> &rights,
                       const std::string &command);

    // A stored rights list split at ",".
    static std::vector<std::string> splitRights(const std::string &list);
};
