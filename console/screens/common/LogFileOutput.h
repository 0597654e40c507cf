#pragma once

#include "common/RefusalPopup.h"

class AbstractActionObject;
class AbstractAppEvent;

// The log screens' file outputs (save as an archive, output as PDF): the
// agent writes the file on its own machine while a progress box shows.
struct LogFileOutput
{
    const char *entryId;
    const char *commandName;
    bool sendsUps;    // the data log's: the UPS the screen selected goes first
    bool sendsLocale; // the saves: the console's locale name
    const char *failureId;
    // The failure's popup when the agent cannot write into its folder.
    const char *folderFailureId;
    const char *screenAfter;

    static const LogFileOutput eventLogSave;
    static const LogFileOutput eventLogPdf;
    static const LogFileOutput dataLogSave;
    static const LogFileOutput dataLogPdf;
};

// One request, then toast "5" only for a result of 0 (anything else: the
// output's error popup), then the log screen again. False when nothing
// usable came back; the plain request has told the user.
bool runLogFileOutput(AbstractActionObject &action, const LogFileOutput &output,
                      AbstractAppEvent *event);
