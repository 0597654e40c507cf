#pragma once

#include <QStringList>

// Lists the dialogue files of the scripts directory for the console.
class ScriptSearcher
{
public:
    // Appends, in directory order, every entry name that is at least one
    // character followed by ".usc" (case-sensitive). False, and nothing
    // appended, when the directory cannot be opened.
    bool search(QStringList &names);
};
