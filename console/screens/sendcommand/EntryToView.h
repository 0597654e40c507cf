#pragma once

#include <QString>

class AbstractActionObject;

// Sends a view command to the main view with a copy of the named entry as
// payload; false (nothing sent) when the table has no such entry.
bool sendEntryToView(AbstractActionObject &action, const char *command, const QString &entryId);
