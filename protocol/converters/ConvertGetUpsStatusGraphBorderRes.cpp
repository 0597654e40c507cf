/*
 * Hands the base converter one group of 22 numbers and the item name for each. The work lies
 * wholly in the table, whose order is the order of the numbers in the reply.
 */
#include "ConvertGetUpsStatusGraphBorderRes.h"

// The names run in blocks: 5 for input voltage, 3 for output voltage, 3 each for input and output
// frequency, 2 for load, then 6 for battery and internal temperature values, which makes 22. The
// pattern needs one %n per name, so adding or removing a border means changing both. As every
// field is a number, a misplaced name still matches and only shifts values to the wrong items.
ConvertGetUpsStatusGraphBorderRes::ConvertGetUpsStatusGraphBorderRes(QObject *parent)
    : GroupReplyConverter("GET_UPS_STATUS_GRAPH_BORDER", ReadingStyle::TwoStep,
                          {{"{%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n}",
                            {{"ITEM_UPS_GRAPH_INPUT_VOLTAGE_LE", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_INPUT_VOLTAGE_LW", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_INPUT_VOLTAGE", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_INPUT_VOLTAGE_HW", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_INPUT_VOLTAGE_HE", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_OUTPUT_VOLTAGE_L", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_OUTPUT_VOLTAGE", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_OUTPUT_VOLTAGE_H", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_INPUT_FREQUENCY_L", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_INPUT_FREQUENCY", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_INPUT_FREQUENCY_H", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_L", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_OUTPUT_FREQUENCY", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_H", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_LOAD_W", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_LOAD_C", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_BATTERY_LEBEL_L", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_INTERNAL_TEM_H", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_BATTERY_BOLTAGE_L", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_BATTERY_BOLTAGE", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_BATTERY_BOLTAGE_H", ReplyField::Number},
                             {"ITEM_UPS_GRAPH_BATTERY_TEM_H", ReplyField::Number}}}},
                          parent)
{
}
