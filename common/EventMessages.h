#pragma once

#include <QString>

// Texts of the recorded events. An event id has four digits whose first is
// its level (1 information, 2 warning, 3 error). Its text comes from the
// "logResource_" catalogue in the context "QObject" under the key "EVT_MSG_"
// followed by the id, so it follows the translators installed at the time of
// the call; with none installed the key itself is returned.

// The translated text of the event followed by "%1", where the caller fills in
// the event's detail with arg(detail). Empty for a number that is no event id.
QString getMessagePattern(int id);

// The translation of "EVT_MASTER" (master true) or "EVT_SLAVE".
QString getMasterSlave(bool master);

// The translation of "EVT_RESTART".
QString getRestart();

// The group (1 to 5) that the event belongs to; 0 for a number that is no
// event id.
int getMessagePatternID(int id);
