/*
 * Describes the UPS details to the shared group converter as one group of eleven texts.
 */
#include "ConvertGetSystemUpsInfoRes.h"

// Every field is declared as Text, the battery replacement date included, so it is not taken apart
// like a date-time field. Position alone tells the values apart: ITEM_SYS_UAS0 is the fifth and
// ITEM_SYS_UAS the eleventh, two separate items despite their similar names.
ConvertGetSystemUpsInfoRes::ConvertGetSystemUpsInfoRes(QObject *parent)
    : GroupReplyConverter("GET_SYSTEM_UPS_INFO", ReadingStyle::TwoStep,
                          {{"{%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s}",
                            {{"ITEM_SYS_UPS_MODEL", ReplyField::Text},
                             {"ITEM_SYS_UPSSERIAL_NUMBER", ReplyField::Text},
                             {"ITEM_SYS_BATTERY_REPLACEMENT_LAST_DATE", ReplyField::Text},
                             {"ITEM_SYS_EXPANSION_BATTERY", ReplyField::Text},
                             {"ITEM_SYS_UAS0", ReplyField::Text},
                             {"ITEM_SYS_UOS", ReplyField::Text},
                             {"ITEM_SYS_DIC", ReplyField::Text},
                             {"ITEM_SYS_RRTC", ReplyField::Text},
                             {"ITEM_SYS_TOT", ReplyField::Text},
                             {"ITEM_SYS_TBN", ReplyField::Text},
                             {"ITEM_SYS_UAS", ReplyField::Text}}}},
                          parent)
{
}
