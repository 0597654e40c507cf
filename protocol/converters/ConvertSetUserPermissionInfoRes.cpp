/*
 * An unmatched "RES_SET_USER_PERMISSION_INFO{%n}" returns false without marking the result -1.
 */
#include "ConvertSetUserPermissionInfoRes.h"

ConvertSetUserPermissionInfoRes::ConvertSetUserPermissionInfoRes(QObject *parent)
    : GroupReplyConverter("SET_USER_PERMISSION_INFO", ReadingStyle::TwoStep, {}, parent)
{
}
