/*
 * Declares a group of three numbers for the shared group converter.
 */
#include "ConvertGetNetworkPortRes.h"

// Fields are paired with placeholders by position, so the pattern and the list must be changed
// together.
ConvertGetNetworkPortRes::ConvertGetNetworkPortRes(QObject *parent)
    : GroupReplyConverter("GET_NETWORKPORT", ReadingStyle::TwoStep,
                          {{"{%n,%n,%n}",
                            {{"ITEM_COM_SETTING_ACCESSPORT_GET", ReplyField::Number},
                             {"ITEM_COM_SETTING_BROADCAST_ENABLED_GET", ReplyField::Number},
                             {"ITEM_COM_SETTING_REMOTEACCESS_ENABLED_GET", ReplyField::Number}}}},
                          parent)
{
}
