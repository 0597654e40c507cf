/*
 * Hands the base class the entry and command names for writing voltage and sensitivity and for
 * reading the selected ones.
 */
#include "upssetting/UpsSettingSensitivityApplyAction.h"

UpsSettingSensitivityApplyAction::UpsSettingSensitivityApplyAction(QObject *parent)
    : UpsSettingApplyAction(QStringLiteral("DATA_ID_SET_SENSITIVITY"),
                            QStringLiteral("SET_UPS_SENSITIVITY"),
                            QStringLiteral("DATA_ID_GET_SELECTED_SENSITIVITY"),
                            QStringLiteral("GET_SELECTED_SENSITIVITY"), parent)
{
}
