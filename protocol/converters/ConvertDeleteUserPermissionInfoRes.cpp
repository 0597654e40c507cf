/*
 * Relies on GroupReplyConverter for the reading and declares no items of its own.
 */
#include "ConvertDeleteUserPermissionInfoRes.h"

ConvertDeleteUserPermissionInfoRes::ConvertDeleteUserPermissionInfoRes(QObject *parent)
    : GroupReplyConverter("DELETE_USER_PERMISSION_INFO", ReadingStyle::TwoStep, {}, parent)
{
}
