/*
 * Describes the shutdown options to the shared group converter as one group of eighteen numbers,
 * each filed under its own item.
 */
#include "ConvertGetShutdownOptionRes.h"

// Names are paired with values purely by position: the first number goes to the emergency shutdown
// item and the eleventh to the temperature error item. Since all the fields are of the same kind,
// two swapped names would still be read without an error and would only show as exchanged
// settings. A new option needs a placeholder and an entry at the same place in both lists.
ConvertGetShutdownOptionRes::ConvertGetShutdownOptionRes(QObject *parent)
    : GroupReplyConverter(
          "GET_SHUTDOWN_OPTION", ReadingStyle::TwoStep,
          {{"{%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n}",
            {{"ITEM_SHUTDOWN_OPTION_EMERGENCY_SHUTDOWN", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_CANCEL_SHUTDOWN", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_COM_ERROR_SHUTDOWN", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_HARDWARE_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_OUTPUT_VOLTAGE_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_DC_BUS_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_OVERLOAD_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_OUTPUT_SHORT_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_BATTERY_OVERCHARGE_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_BATTERY_INSUFFICIENT_CHARGE_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_TEMP_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_FAN_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_TRANS_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_BATTERY_DETERIORATION", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_SELF_DIAGNOSIS_BATTERY_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_SELF_DIAGNOSIS_HARDWARE_ERROR", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_BYPASS", ReplyField::Number},
             {"ITEM_SHUTDOWN_OPTION_CONNECTING_CAPACITY_OVER", ReplyField::Number}}}},
          parent)
{
}
