/*
 * Supplies the shared group converter with the command name and a group of one number, filed under
 * one item name.
 */
#include "ConvertGetHypervServiceInstalledRes.h"

ConvertGetHypervServiceInstalledRes::ConvertGetHypervServiceInstalledRes(QObject *parent)
    : GroupReplyConverter("GET_HYPERV_SERVICE_INSTALLED", ReadingStyle::TwoStep,
                          {{"{%n}", {{"ITEM_GET_HYPERV_SERVICE_INSTALLED", ReplyField::Number}}}},
                          parent)
{
}
