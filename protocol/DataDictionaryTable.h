#pragma once

// The console's data dictionary as compiled-in data: one row per command, entries in build order.
// DataClassGenerate turns the rows into the DataClass/CommandClass table; nothing else should
// need to read them.

namespace DataDictionary {

enum Flag : unsigned
{
    NoFlags = 0x0,
    SendArguments = 0x1, // bit 0 of CommandClass::sendFlags: argument1..3 travel with the request
    SendItems = 0x2,     // bit 1: the item values travel, in item order
    Refresh = 0x4,       // DataClass::periodicUpdate: the screen is refreshed while shown
};

constexpr unsigned SendFlagsMask = SendArguments | SendItems;

inline constexpr char ItemGroup[] = "ITEM";
inline constexpr char ListGroup[] = "LIST";

// The url of every entry that is not a screen.
inline constexpr char NotDataUrl[] = "NOT_DATA";

// The base screen has no commands and is built after the rows.
inline constexpr char BasicScreenId[] = "SCREEN_ID_BASIC_SCREEN";
inline constexpr char BasicScreenUrl[] = "qrc:/qml/Top.qml";

struct Row
{
    // Entry-level columns, set on the first command of an entry and null on its further commands.
    const char *entry;       // the entry id
    const char *url;         // the QML page of a screen entry; null for a data entry
    unsigned flags;          // Flag bits
    const char *destination; // component address; null when the entry has none
    // Command-level columns.
    const char *command;
    const char *group; // ItemGroup or ListGroup
    const char *names; // item or list names in order, separated by blanks
};

extern const Row rows[];
extern const int rowCount;

} // namespace DataDictionary
