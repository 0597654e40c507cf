/*
 * Compares the values the view wrote into SET_COM_SETTING with fixed ranges and sends the entry
 * only when all of them fit. One bad value stops the whole request, so settings are not stored in
 * part by this check.
 */
#include "comsetting/ComSettingApplyAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ComSettingApplyAction::ComSettingApplyAction(QObject *parent) : ComSettingAction(parent) {}

namespace {

struct ComSettingRange
{
    const char *item;
    int minimum;
    int maximum;
};

// What the screen offers; the agent holds the same limits.
const ComSettingRange COM_SETTING_RANGES[] = {
    {"ITEM_COM_SETTING_ACCESSPORT_SET", 0, 65535},
    {"ITEM_COM_SETTING_BROADCAST_ENABLED_SET", 0, 1},
    {"ITEM_COM_SETTING_REMOTEACCESS_ENABLED_SET", 0, 1},
    {"ITEM_COM_SETTING_DATA_UPDATE_TIME_SET", 10, 60},
    {"ITEM_COM_SETTING_LOGOFF_TIME_SET", 10, 60},
};

// Both limits are included: an update time of 10 or 60 passes, 9 or 61 does not. A missing item or
// a text that is no number fails toInt and is refused too.
bool withinComSettingRanges(const CommandClass *store)
{
    for (const ComSettingRange &range : COM_SETTING_RANGES) {
        bool ok = false;
        const int value = store->itemMap.value(QLatin1String(range.item)).toInt(&ok);
        if (!ok || value < range.minimum || value > range.maximum)
            return false;
    }
    return true;
}

} // namespace

bool ComSettingApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *settings = entry(QStringLiteral("DATA_ID_SET_COM_INFO"));
    const CommandClass *store = command(settings, QStringLiteral("SET_COM_SETTING"));
    if (!store)
        return false;
    if (!withinComSettingRanges(store)) {
        popup(QStringLiteral("999"));
        return false;
    }
    if (send(settings) != Sent::Passed)
        return false;
    // Data other than "0" ends here with true: the request passed, only the toast is left out.
    if (eventData(event) != QLatin1String("0"))
        return true;
    return toast(QStringLiteral("0"));
}
