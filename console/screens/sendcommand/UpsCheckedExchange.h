#pragma once

#include <QString>

class AbstractActionObject;
class DataClass;

// One request for a data-class entry through the logon adapter, with the
// periodic UPS-count check first. A transport failure shows "22" and returns
// to the agent list; a busy adapter or an empty reply shows nothing; a reply
// is written into the entry only once the reply check accepted it.
bool exchangeWithUpsCheck(AbstractActionObject &action, DataClass *entry);

// Sends a view command to the main view with a copy of the named entry as
// payload; false (nothing sent) when the table has no such entry.
bool sendEntryToView(AbstractActionObject &action, const char *command, const QString &entryId);
