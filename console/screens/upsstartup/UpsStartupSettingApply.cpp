/*
 * Writes three start-up settings to one UPS in a single exchange and reports the outcome. The
 * event's data text becomes the first argument of all three commands. Once the exchange is
 * answered, the screen is requested again through a controller event, followed by a popup for a
 * refusal or toast "0" for success.
 */
#include "upsstartup/UpsStartupSettingApply.h"

#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "EventData.h"
#include "common/RefusalPopup.h"

UpsStartupSettingApply::UpsStartupSettingApply(QObject *parent) : UpsScreenAction(parent) {}

bool UpsStartupSettingApply::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *set = entry(QStringLiteral("DATA_ID_SET_UPS_STARTUP_SETTING"));
    if (!setFirstArgument(set,
                          {QStringLiteral("SET_UPS_REBOOT_INFO"),
                           QStringLiteral("SET_UPS_OUTPUT_DELAY_TIME_INFO"),
                           QStringLiteral("SET_UPS_COLD_START_INFO")},
                          eventData(event)))
        return false;
    // Without an answer there are no results to judge, so the method ends before the screen event.
    if (exchange(set, Write::AfterCheck) != Outcome::Answered)
        return false;
    // One negative result among the three commands is enough to count the whole submission as
    // refused.
    const int worst = worstResult(set);
    const bool refused = worst < 0;

    EventData show;
    show.target = QStringLiteral("SCREEN_ID_UPS_STARTUP_SETTING");
    AbstractAppData payload(ConvertUtils().convToVariant(show));
    AppEventTransmit::sendEventToController(QLatin1String("ACT_UPS_STARTUP_SETTING_DSP"),
                                            AppEventNames::EVT_ID_RUN, &payload, name(),
                                            controller());
    if (refused) {
        popup(failurePopup(worst, QStringLiteral("999")));
        return false;
    }
    return toast(QStringLiteral("0"));
}
