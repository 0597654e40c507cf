/*
 * Names the port settings reply for the base converter, without item groups.
 */
#include "ConvertSetComSettingRes.h"

ConvertSetComSettingRes::ConvertSetComSettingRes(QObject *parent)
    : GroupReplyConverter("SET_COM_SETTING", ReadingStyle::TwoStep, {}, parent)
{
}
