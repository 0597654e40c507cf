/*
 * Maps two text fields to the voltage and sensitivity items. Each is stored as one text, not as a
 * split list.
 */
#include "ConvertGetUpsSensitivityListRes.h"

ConvertGetUpsSensitivityListRes::ConvertGetUpsSensitivityListRes(QObject *parent)
    : GroupReplyConverter("GET_UPS_SENSITIVITY_LIST", ReadingStyle::TwoStep,
                          {{"{%s,%s}",
                            {{"ITEM_UPS_SETTING_VOLTAGE_LIST", ReplyField::Text},
                             {"ITEM_UPS_SETTING_SENSITIVITY_LIST", ReplyField::Text}}}},
                          parent)
{
}
