#pragma once

#include "common/RefusalPopup.h"

class AbstractActionObject;
class AbstractAppEvent;

// The agent-side file operations of the system-information screen: save the
// system information of a UPS, export or import the settings archive.
struct SystemInfoFileOperation
{
    const char *entryId;
    const char *commandName;
    bool sendsUpsAndLocale; // and shows the progress box while it waits
    const char *successId;
    // The import's notice needs the user's attention; the save's names the
    // agent's folder where the file went.
    bool successAsDialog;
    const char *failureId;
    // The failure's popups for the reasons the agent tells apart.
    RefusalPopup reasons[3];
    const char *screenAfter;

    static const SystemInfoFileOperation save;
    static const SystemInfoFileOperation exportSettings;
    static const SystemInfoFileOperation importSettings;
};

// Runs one operation for the UPS id the event carries: one request, the
// result reported as the operation's notice or error dialog, then the
// operation's screen. False when the entry is missing or no answer arrived.
bool runSystemInfoFileOperation(AbstractActionObject &action, const SystemInfoFileOperation &op,
                                AbstractAppEvent *event);
