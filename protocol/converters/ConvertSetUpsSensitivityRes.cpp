/*
 * For "RES_SET_UPS_SENSITIVITY{%n}", the base class does all the reading; no hook is overridden.
 */
#include "ConvertSetUpsSensitivityRes.h"

ConvertSetUpsSensitivityRes::ConvertSetUpsSensitivityRes(QObject *parent)
    : GroupReplyConverter("SET_UPS_SENSITIVITY", ReadingStyle::TwoStep, {}, parent)
{
}
