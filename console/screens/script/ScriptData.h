#pragma once

#include <QString>

// One row of the script list: its place when the list was built (from 1)
// and the script's fields as texts.
struct ScriptData
{
    int no = 0;
    QString name;
    QString shutdown;
    QString ipAddress;
    QString command;
};
