/*
 * Chooses the popup for a failed request from its result code. refusalPopupFor searches a caller's
 * list and also supplies the texts to insert, while the two other functions single out the code
 * for settings that were not saved.
 */
#include "common/RefusalPopup.h"

#include "RefusalCodes.h"
#include "common/AgentOutputFolder.h"

namespace {
// The agent's settings archive and OS description, as its layout names them.
const char SETTINGS_ARCHIVE[] = "APP_Settings.zip";
const char OS_RELEASE[] = "/etc/os-release";

// What the popup inserts for a code; codes without a file or folder to name give an empty list.
QStringList namedBy(int code)
{
    switch (code) {
    case RefusalCodes::FOLDER_NOT_WRITABLE:
        return {agentOutputFolder()};
    case RefusalCodes::NO_OS_NAME:
        return {QLatin1String(OS_RELEASE)};
    case RefusalCodes::ARCHIVE_ENCRYPTED:
        return {agentOutputFolder() + QLatin1Char('/') + QLatin1String(SETTINGS_ARCHIVE)};
    default:
        return {};
    }
}
} // namespace

QString refusalPopupFor(const RefusalPopup *reasons, int code, const char *fallback,
                        QStringList *arguments)
{
    // The end is recognised by the null popupId before the code is compared, so the code in the
    // closing entry never matches. A null list goes straight to the fallback.
    for (const RefusalPopup *reason = reasons; reason && reason->popupId; ++reason) {
        if (reason->code == code) {
            *arguments = namedBy(code);
            return QLatin1String(reason->popupId);
        }
    }
    // Cleared so that texts from an earlier use of the caller's list do not reach the fallback
    // popup; arguments must not be null.
    arguments->clear();
    return QLatin1String(fallback);
}

QString failurePopup(int result, const QString &popupId)
{
    return result == RefusalCodes::NOT_SAVED ? QStringLiteral("16") : popupId;
}

QString failedWritePopup(int result, const QString &popupId)
{
    // FAILED is first mapped to NOT_SAVED and so ends as popup "16"; other results pass through
    // unchanged.
    return failurePopup(result == RefusalCodes::FAILED ? RefusalCodes::NOT_SAVED : result, popupId);
}
