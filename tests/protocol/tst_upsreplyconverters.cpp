/*
 * Checks how replies to the UPS requests are turned into a result and named fields, one table row
 * per reply text. Each row gives the request name, the raw reply bytes, whether conversion should
 * succeed, the expected result, the expected fields and a last map that stays empty throughout.
 * The _data slots fill these tables and the slot of the same name hands the current row to
 * checkRow() with the shared registry. Helpers not defined here, such as ll(), text(), fields(),
 * unset() and marked(), come from ConverterTable.h.
 */
#include "ConverterTable.h"

#include <QtTest>

using namespace ConverterTable;

namespace {

// Builds a variant that holds a plain int. The output state rows need it for result 0 and state
// -1, where the other rows use ll().
QVariant i32(int value)
{
    return QVariant(value);
}

// Pairs names with values by position, so the order of both lists matters even though the map
// itself sorts by key. The loop follows names: a missing value becomes 0 through QList::value(),
// and surplus values are dropped without notice, so keep both lists equally long.
QVariantMap numbered(const QStringList &names, const QList<qint64> &values)
{
    QVariantMap map;
    for (int i = 0; i < names.size(); ++i)
        map.insert(names[i], ll(values.value(i)));
    return map;
}

// Keys in the order in which the reply carries their numbers: the first number belongs to the
// first name. The spelling is part of what is compared, so a key changed here no longer matches
// the converter's output.
const QStringList statusItems = {"ITEM_UPS_INPUT_VOLTAGE",    "ITEM_UPS_OUTPUT_VOLUTAGE",
                                 "ITEM_UPS_INPUT_FREQ",       "ITEM_UPS_OUTPUT_FREQ",
                                 "ITEM_UPS_CONNECT_CAPACITY", "ITEM_UPS_BATTERY_CAPACITY"};

// The 22 keys of the border reply, again in reply order. Inserting or moving a name shifts the
// number expected for each name after it.
const QStringList borderItems = {"ITEM_UPS_GRAPH_INPUT_VOLTAGE_LE",
                                 "ITEM_UPS_GRAPH_INPUT_VOLTAGE_LW",
                                 "ITEM_UPS_GRAPH_INPUT_VOLTAGE",
                                 "ITEM_UPS_GRAPH_INPUT_VOLTAGE_HW",
                                 "ITEM_UPS_GRAPH_INPUT_VOLTAGE_HE",
                                 "ITEM_UPS_GRAPH_OUTPUT_VOLTAGE_L",
                                 "ITEM_UPS_GRAPH_OUTPUT_VOLTAGE",
                                 "ITEM_UPS_GRAPH_OUTPUT_VOLTAGE_H",
                                 "ITEM_UPS_GRAPH_INPUT_FREQUENCY_L",
                                 "ITEM_UPS_GRAPH_INPUT_FREQUENCY",
                                 "ITEM_UPS_GRAPH_INPUT_FREQUENCY_H",
                                 "ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_L",
                                 "ITEM_UPS_GRAPH_OUTPUT_FREQUENCY",
                                 "ITEM_UPS_GRAPH_OUTPUT_FREQUENCY_H",
                                 "ITEM_UPS_GRAPH_LOAD_W",
                                 "ITEM_UPS_GRAPH_LOAD_C",
                                 "ITEM_UPS_GRAPH_BATTERY_LEBEL_L",
                                 "ITEM_UPS_GRAPH_INTERNAL_TEM_H",
                                 "ITEM_UPS_GRAPH_BATTERY_BOLTAGE_L",
                                 "ITEM_UPS_GRAPH_BATTERY_BOLTAGE",
                                 "ITEM_UPS_GRAPH_BATTERY_BOLTAGE_H",
                                 "ITEM_UPS_GRAPH_BATTERY_TEM_H"};

} // namespace

// QtTest finds the rows of a slot by appending _data to its name, so both halves of a pair must be
// renamed together. The test slot then runs once for each row.
class tst_UpsReplyConverters : public QObject
{
    Q_OBJECT
private slots:
    void statusAndBorders_data();
    void statusAndBorders();
    void sensitivityAndBattery_data();
    void sensitivityAndBattery();
    void startupSettings_data();
    void startupSettings();
    void outputs_data();
    void outputs();
    void buzzerAndSync_data();
    void buzzerAndSync();

private:
    // One test object serves the whole run, so this registry is built once and the rows of all
    // five tests go through the same instance.
    ConvertUIData registry;
};

void tst_UpsReplyConverters::statusAndBorders_data()
{
    // The columns must exist before the first newRow(), and each row must stream its cells in the
    // column order.
    addColumns();
    const QVariantMap none;
    const QString status = "GET_UPS_STATUS", border = "GET_UPS_STATUS_GRAPH_BORDER";
    QTest::newRow("status") << status
                            << QByteArray("RES_GET_UPS_STATUS{0}{1000,1000,500,500,45,100}") << true
                            << ll(0) << numbered(statusItems, {1000, 1000, 500, 500, 45, 100})
                            << none;
    // Numbers may be decimal, hexadecimal or binary, with either case of the hex prefix: 0x3E8 is
    // 1000, 0b1010 is 10 and 0X1f is 31. Blanks, tabs and line breaks are accepted before the
    // name, between the groups and before a number.
    QTest::newRow("status in hex, binary, negative and with blanks")
        << status << QByteArray(" RES_GET_UPS_STATUS{ 0}\n{0x3E8, 0b1010,-5,0X1f,0,\t7}") << true
        << ll(0) << numbered(statusItems, {1000, 10, -5, 31, 0, 7}) << none;
    // A negative code fails the conversion but is still handed on as the result, with no fields.
    QTest::newRow("status failed, no group")
        << status << QByteArray("RES_GET_UPS_STATUS{-1}") << false << ll(-1) << none << none;
    // Six numbers are required. With five the conversion fails and yields no partial fields, yet
    // the result keeps the code 0 that was already read.
    QTest::newRow("status with five numbers")
        << status << QByteArray("RES_GET_UPS_STATUS{0}{1000,1000,500,500,45}") << false << ll(0)
        << none << none;
    // A reply under another name carries no code to report, so the result stays unset().
    QTest::newRow("status refused")
        << status << QByteArray("STATE_IS_LOGOUT") << false << unset() << none << none;
    // Blanks are tolerated in other places, but not between the reply's name and its first brace.
    QTest::newRow("blank before the brace")
        << status << QByteArray("RES_GET_UPS_STATUS {0}{1,2,3,4,5,6}") << false << unset() << none
        << none;

    // Consecutive numbers make a swapped pair visible: index 0 expects 100, ITEM_UPS_GRAPH_LOAD_W
    // at index 14 expects 114, and the last name expects 121.
    QList<qint64> values;
    QStringList texts;
    for (int i = 0; i < 22; ++i) {
        values.append(100 + i);
        texts.append(QString::number(100 + i));
    }
    QTest::newRow("22 borders in order")
        << border << ("RES_GET_UPS_STATUS_GRAPH_BORDER{0}{" + texts.join(",").toLatin1() + "}")
        << true << ll(0) << numbered(borderItems, values) << none;
    // mid(1) drops the 100 and leaves 101 to 121, one number short of the 22 needed.
    QTest::newRow("21 borders") << border
                                << ("RES_GET_UPS_STATUS_GRAPH_BORDER{0}{" +
                                    texts.mid(1).join(",").toLatin1() + "}")
                                << false << ll(0) << none << none;
}

void tst_UpsReplyConverters::statusAndBorders()
{
    checkRow(registry);
}

void tst_UpsReplyConverters::sensitivityAndBattery_data()
{
    addColumns();
    const QVariantMap none;
    const QString selected = "GET_SELECTED_SENSITIVITY", battery = "GET_BATTERY_INFO";
    QTest::newRow("selected") << selected << QByteArray("RES_GET_SELECTED_SENSITIVITY{0}{2,3}")
                              << true << ll(0)
                              << fields({{"ITEM_UPS_SETTING_SELECTED_VOLTAGE", ll(2)},
                                         {"ITEM_UPS_SETTING_SELECTED_SENSITIVITY", ll(3)}})
                              << none;
    // Code 1 counts as success without fields. The group after it is malformed on purpose: it must
    // not be parsed, or this row would fail.
    QTest::newRow("selected: code 1 ends the reply")
        << selected << QByteArray("RES_GET_SELECTED_SENSITIVITY{1}{,}") << true << ll(1) << none
        << none;
    QTest::newRow("selected: unknown UPS")
        << selected << QByteArray("RES_GET_SELECTED_SENSITIVITY{-1}") << false << ll(-1) << none
        << none;
    // Commas inside quotes do not split the text, and each escaped quote arrives without its
    // backslash: the second text becomes H,"M",L. The lists are passed on whole, not cut into
    // choices.
    QTest::newRow("sensitivity choices as sent")
        << "GET_UPS_SENSITIVITY_LIST"
        << QByteArray("RES_GET_UPS_SENSITIVITY_LIST{0}{\"100,110,120\",\"H,\\\"M\\\",L\"}") << true
        << ll(0)
        << fields({{"ITEM_UPS_SETTING_VOLTAGE_LIST", text("100,110,120")},
                   {"ITEM_UPS_SETTING_SENSITIVITY_LIST", text("H,\"M\",L")}})
        << none;

    // Eight digits become a dashed date, 20170315 giving 2017-03-15; a text that is no date
    // becomes eight dashes.
    QTest::newRow("battery date and no date")
        << battery << QByteArray("RES_GET_BATTERY_INFO{0}{\"20170315\",\"\"}") << true << ll(0)
        << fields({{"ITEM_BATTERY_DATE", text("2017-03-15")},
                   {"ITEM_BATTERY_EXCHANGE", text("--------")}})
        << none;
    // 30 February has the right length but is no calendar day, so it turns into dashes. The
    // conversion still succeeds and the other date is unaffected.
    QTest::newRow("battery: day that does not exist")
        << battery << QByteArray("RES_GET_BATTERY_INFO{0}{\"20170230\",\"20170301\"}") << true
        << ll(0)
        << fields({{"ITEM_BATTERY_DATE", text("--------")},
                   {"ITEM_BATTERY_EXCHANGE", text("2017-03-01")}})
        << none;
    // Seven digits are not padded or guessed at. 29 February is accepted because 2016 is a leap
    // year.
    QTest::newRow("battery: too short, leap day")
        << battery << QByteArray("RES_GET_BATTERY_INFO{0}{\"2017031\",\"20160229\"}") << true
        << ll(0)
        << fields({{"ITEM_BATTERY_DATE", text("--------")},
                   {"ITEM_BATTERY_EXCHANGE", text("2016-02-29")}})
        << none;
    // A bad date is tolerated, but a missing one is not: both texts must be present.
    QTest::newRow("battery: one text")
        << battery << QByteArray("RES_GET_BATTERY_INFO{0}{\"20170315\"}") << false << ll(0) << none
        << none;
}

void tst_UpsReplyConverters::sensitivityAndBattery()
{
    checkRow(registry);
}

void tst_UpsReplyConverters::startupSettings_data()
{
    addColumns();
    const QVariantMap none;
    // Request names given as literals land in the same QString column as the QString constants
    // used elsewhere, since QtTest converts const char * cells.
    QTest::newRow("cold start grey-out")
        << "GET_UPS_COLD_START_GRAYOUT" << QByteArray("RES_GET_UPS_COLD_START_GRAYOUT{0}{1}")
        << true << ll(0) << fields({{"ITEM_UPS_STARTUP_COLDSTART_GRAY", ll(1)}}) << none;
    QTest::newRow("cold start") << "GET_UPS_COLD_START_INFO"
                                << QByteArray("RES_GET_UPS_COLD_START_INFO{0}{0}") << true << ll(0)
                                << fields({{"ITEM_UPS_STARTUP_COLDSTART_GET", ll(0)}}) << none;
    QTest::newRow("output delay grey-out")
        << "GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT"
        << QByteArray("RES_GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT{0}{1,0,1}") << true << ll(0)
        << numbered({"ITEM_UPS_STARTUP_SETTING_OUTPUT_A_GRAY",
                     "ITEM_UPS_STARTUP_SETTING_OUTPUT_B_GRAY",
                     "ITEM_UPS_STARTUP_SETTING_OUTPUT_C_GRAY"},
                    {1, 0, 1})
        << none;
    // The first number belongs to the send command setting, so the outputs A, B and C start at the
    // second: 60, 120 and 180. The grey-out reply above has no such leading number.
    QTest::newRow("output delays")
        << "GET_UPS_OUTPUT_DELAY_TIME_INFO"
        << QByteArray("RES_GET_UPS_OUTPUT_DELAY_TIME_INFO{0}{1,60,120,180}") << true << ll(0)
        << numbered({"ITEM_UPS_STARTUP_SETTING_SEND_COMMAND_GET",
                     "ITEM_UPS_STARTUP_SETTING_OUTPUT_A_GET",
                     "ITEM_UPS_STARTUP_SETTING_OUTPUT_B_GET",
                     "ITEM_UPS_STARTUP_SETTING_OUTPUT_C_GET"},
                    {1, 60, 120, 180})
        << none;
    // Three numbers suit the grey-out request but not this one, which needs four.
    QTest::newRow("output delays, three numbers")
        << "GET_UPS_OUTPUT_DELAY_TIME_INFO"
        << QByteArray("RES_GET_UPS_OUTPUT_DELAY_TIME_INFO{0}{1,60,120}") << false << ll(0) << none
        << none;
    QTest::newRow("reboot grey-out")
        << "GET_UPS_REBOOT_GRAYOUT" << QByteArray("RES_GET_UPS_REBOOT_GRAYOUT{0}{0,1,0}") << true
        << ll(0)
        << numbered({"ITEM_UPS_STARTUP_SETTING_REBOOT_GRAY",
                     "ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GRAY",
                     "ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_GRAY"},
                    {0, 1, 0})
        << none;
    QTest::newRow("reboot") << "GET_UPS_REBOOT_INFO"
                            << QByteArray("RES_GET_UPS_REBOOT_INFO{0}{1,30,50}") << true << ll(0)
                            << numbered({"ITEM_UPS_STARTUP_SETTING_REBOOT_GET",
                                         "ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GET",
                                         "ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_GET"},
                                        {1, 30, 50})
                            << none;
    // The result carries the code itself, here -2, not a general failure value.
    QTest::newRow("reboot refused")
        << "GET_UPS_REBOOT_INFO" << QByteArray("RES_GET_UPS_REBOOT_INFO{-2}") << false << ll(-2)
        << none << none;
    QTest::newRow("shutdown parameter grey-out")
        << "GET_SHUTDOWN_PARAM_GRAYOUT" << QByteArray("RES_GET_SHUTDOWN_PARAM_GRAYOUT{0}{1,1,0}")
        << true << ll(0)
        << numbered({"ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY", "ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY",
                     "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY"},
                    {1, 1, 0})
        << none;
}

void tst_UpsReplyConverters::startupSettings()
{
    checkRow(registry);
}

void tst_UpsReplyConverters::outputs_data()
{
    addColumns();
    const QVariantMap none;
    QTest::newRow("B state on") << "GET_OUTPUT_B_STATE"
                                << QByteArray("RES_GET_OUTPUT_B_STATE{0}{1}") << true << i32(0)
                                << fields({{"ITEM_OUTPUT_B_STATE", ll(1)}}) << none;
    // Unlike the requests above, a failure code here is reported as a success: the result is 0 and
    // the -1 shows up as the state, held as an int.
    QTest::newRow("B: a failure is result 0 with state -1")
        << "GET_OUTPUT_B_STATE" << QByteArray("RES_GET_OUTPUT_B_STATE{-1}") << true << i32(0)
        << fields({{"ITEM_OUTPUT_B_STATE", i32(-1)}}) << none;
    // With code 0 the state group is required. Without it the result is marked(), not the code 0
    // that a short status reply keeps.
    QTest::newRow("B: code 0 without its state")
        << "GET_OUTPUT_B_STATE" << QByteArray("RES_GET_OUTPUT_B_STATE{0}") << false << marked()
        << none << none;
    QTest::newRow("B refused") << "GET_OUTPUT_B_STATE" << QByteArray("STATE_IS_LOGOUT") << false
                               << marked() << none << none;
    QTest::newRow("C state off") << "GET_OUTPUT_C_STATE"
                                 << QByteArray("RES_GET_OUTPUT_C_STATE{0}{0}") << true << i32(0)
                                 << fields({{"ITEM_OUTPUT_C_STATE", ll(0)}}) << none;
    // The reply name must belong to the request, so a well-formed reply for B is rejected when C
    // was asked.
    QTest::newRow("C given the reply of B")
        << "GET_OUTPUT_C_STATE" << QByteArray("RES_GET_OUTPUT_B_STATE{0}{0}") << false << marked()
        << none << none;

    // Control requests have a single group, and its code becomes both the result and the field.
    // Even -5 counts as a successful conversion, so a caller has to look at the value to learn how
    // the command went.
    QTest::newRow("start C echoes its code")
        << "START_OUTPUT_C_CONTROL" << QByteArray("RES_START_OUTPUT_C_CONTROL{-5}") << true
        << ll(-5) << fields({{"ITEM_MANUAL_OPERATE_OUTPUT_C_START", ll(-5)}}) << none;
    QTest::newRow("start B") << "START_OUTPUT_B_CONTROL"
                             << QByteArray("RES_START_OUTPUT_B_CONTROL{0}") << true << ll(0)
                             << fields({{"ITEM_MANUAL_OPERATE_OUTPUT_B_START", ll(0)}}) << none;
    QTest::newRow("stop B") << "STOP_OUTPUT_B_CONTROL" << QByteArray("RES_STOP_OUTPUT_B_CONTROL{0}")
                            << true << ll(0)
                            << fields({{"ITEM_MANUAL_OPERATE_OUTPUT_B_STOP", ll(0)}}) << none;
    // A code that is not a number leaves nothing to echo, so the conversion fails with marked()
    // and no field.
    QTest::newRow("stop C unreadable")
        << "STOP_OUTPUT_C_CONTROL" << QByteArray("RES_STOP_OUTPUT_C_CONTROL{x}") << false
        << marked() << none << none;
}

void tst_UpsReplyConverters::outputs()
{
    checkRow(registry);
}

void tst_UpsReplyConverters::buzzerAndSync_data()
{
    addColumns();
    const QVariantMap none;
    // Three groups are read: code, quoted text and number. The commas and the @ belong to the
    // text, which is kept as one field.
    QTest::newRow("buzzer") << "GET_ENABLED_UPS_BUZZER"
                            << QByteArray(
                                   "RES_GET_ENABLED_UPS_BUZZER{0}{\"ON,OFF@BatterMode,OFF\"}{1}")
                            << true << ll(0)
                            << fields({{"ITEM_BUZZER_ONOFF", text("ON,OFF@BatterMode,OFF")},
                                       {"ITEM_GET_BUZZER_ONOFF", ll(1)}})
                            << none;
    // The readable text is not delivered on its own; when the number is missing, no field is set.
    QTest::newRow("buzzer without its third group")
        << "GET_ENABLED_UPS_BUZZER" << QByteArray("RES_GET_ENABLED_UPS_BUZZER{0}{\"ON\"}") << false
        << marked() << none << none;
    QTest::newRow("sync priority")
        << "GET_SETTING_SYNC_PRIORITY" << QByteArray("RES_GET_SETTING_SYNC_PRIORITY{0}{2}") << true
        << ll(0) << fields({{"ITEM_SETTING_SYNC_PRIORITY_GET", ll(2)}}) << none;
    // Here the missing group leaves the result unset(), although code 0 was read. The buzzer row
    // above expects marked() for the same kind of gap, so the two must not be swapped.
    QTest::newRow("sync priority without its group")
        << "GET_SETTING_SYNC_PRIORITY" << QByteArray("RES_GET_SETTING_SYNC_PRIORITY{0}") << false
        << unset() << none << none;
}

void tst_UpsReplyConverters::buzzerAndSync()
{
    checkRow(registry);
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file has to
// be included below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(tst_UpsReplyConverters)
#include "tst_upsreplyconverters.moc"
