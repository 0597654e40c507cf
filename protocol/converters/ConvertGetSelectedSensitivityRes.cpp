/*
 * Declares a group of two numbers for the shared group converter and singles out the one result
 * code that has no group.
 */
#include "ConvertGetSelectedSensitivityRes.h"

ConvertGetSelectedSensitivityRes::ConvertGetSelectedSensitivityRes(QObject *parent)
    : GroupReplyConverter("GET_SELECTED_SENSITIVITY", ReadingStyle::TwoStep,
                          {{"{%n,%n}",
                            {{"ITEM_UPS_SETTING_SELECTED_VOLTAGE", ReplyField::Number},
                             {"ITEM_UPS_SETTING_SELECTED_SENSITIVITY", ReplyField::Number}}}},
                          parent)
{
}

bool ConvertGetSelectedSensitivityRes::endsAtResult(qint64 result, QMap<QString, QVariant> *) const
{
    // Other codes, negative ones included, are not ended here.
    return result == 1;
}
