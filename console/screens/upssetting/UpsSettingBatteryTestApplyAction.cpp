/*
 * Hands the base class the entry and command names for writing the automatic battery test and for
 * its matching read.
 */
#include "upssetting/UpsSettingBatteryTestApplyAction.h"

UpsSettingBatteryTestApplyAction::UpsSettingBatteryTestApplyAction(QObject *parent)
    : UpsSettingApplyAction(QStringLiteral("DATA_ID_SET_BATTERY_TEST"),
                            QStringLiteral("SET_UPS_BATTERY_TEST"),
                            QStringLiteral("DATA_ID_GET_AUTO_BATTERY_TEST"),
                            QStringLiteral("GET_AUTO_BATTERY_TEST"), parent)
{
}
