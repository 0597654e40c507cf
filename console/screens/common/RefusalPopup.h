#pragma once

#include <QString>
#include <QStringList>

// A failed agent file output whose reply code tells why: the popup that
// keeps the output's own message as its first line and names the reason
// under it.
struct RefusalPopup
{
    int code;            // RefusalCodes
    const char *popupId; // nullptr ends a list
};

// The popup of the first entry of reasons (ended by a nullptr popupId) for
// code, or fallback; *arguments gets what the popup names (the folder, the
// file).
QString refusalPopupFor(const RefusalPopup *reasons, int code, const char *fallback,
                        QStringList *arguments);

// The popup of a failed request: the one telling that the agent could not
// save the settings for a result that says so (RefusalCodes::NOT_SAVED),
// otherwise popupId.
QString failurePopup(int result, const QString &popupId);

// The same for a command whose general failure (-1) is its failed write
// (SET_SHUTDOWN_PARAM, SET_SHUTDOWN_OPTION, ERASE_SCHEDULE): the agent could
// not save the settings for it too.
QString failedWritePopup(int result, const QString &popupId);
