#pragma once

#include <QString>

// One script of the agent as the event-action list shows it: its place in the
// list from 1, its number and its name.
struct EventActionData
{
    QString no;
    int id = 0;
    QString scriptName;
};
