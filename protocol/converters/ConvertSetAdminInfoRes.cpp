/*
 * Names the admin info reply for the base converter, without item groups.
 */
#include "ConvertSetAdminInfoRes.h"

ConvertSetAdminInfoRes::ConvertSetAdminInfoRes(QObject *parent)
    : GroupReplyConverter("SET_ADMIN_INFO", ReadingStyle::TwoStep, {}, parent)
{
}
