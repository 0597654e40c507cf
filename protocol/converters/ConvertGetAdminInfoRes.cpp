/*
 * Maps one group of three texts to items by position, so the field list must keep the order of the
 * format.
 */
#include "ConvertGetAdminInfoRes.h"

ConvertGetAdminInfoRes::ConvertGetAdminInfoRes(QObject *parent)
    : GroupReplyConverter("GET_ADMIN_INFO", ReadingStyle::OneStepMarking,
                          {{"{%s,%s,%s}",
                            {{"ITEM_GET_ADMIN_ADMINISTRATOR", ReplyField::Text},
                             {"ITEM_GET_ADMIN_LOCATION", ReplyField::Text},
                             {"ITEM_GET_ADMIN_TEL_NUMBER", ReplyField::Text}}}},
                          parent)
{
}
