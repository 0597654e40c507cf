// The console's UPS queries, setting changes and UPS operations of UPSController.
// Every reply is "RES_<name>{code}" followed by its value groups; texts inside the
// groups are quoted with the bus grammar's escapes so that %s reads them back intact.

#include "UPSController.h"
#include "UPSControllerContext.h"

#include "DataLog.h"
#include "DeferredReply.h"
#include "EscapeSequence.h"
#include "FileWorkThread.h"
#include "IniFileWriter.h"
#include "RefusalCodes.h"
#include "UPSDataConverter.h"
#include "UPSLogger.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {

using upscontext::self;

// Copies the argument's text into a string of its own, so the exec methods never handle the raw
// pointer. A null pointer becomes an empty string, since building a std::string from null is
// undefined behaviour.
std::string textOf(const parameter &value)
{
    return value.value.text ? std::string(value.value.text) : std::string();
}

// Used for fields whose text could hold a comma, a brace or a quote, which would otherwise break
// the group apart. Numbers from decimal() go into groups without it.
std::string quoted(const std::string &text)
{
    return EscapeSequence::encode(text);
}

// Takes a long long so that int settings, enum states and 64-bit console numbers all pass through
// without being narrowed first.
std::string decimal(long long value)
{
    return std::to_string(value);
}

// The device layer takes 32-bit values; a larger one must be refused, not wrapped
// into another setting.
bool toInt32(long long value, int *out)
{
    // Both ends are inclusive: 2147483647 passes, 2147483648 is refused. On refusal *out is left
    // untouched, so a caller must leave on false and not use the variable.
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    *out = static_cast<int>(value);
    return true;
}

// A battery date from the console: a real calendar day as yyyyMMdd, or "00000000"
// for none.
bool isConsoleDate(const std::string &text)
{
    // The length comes first, so shorter or longer text, the empty string included, is refused
    // before any character is looked at.
    if (text.size() != 8)
        return false;
    // Only the ASCII digits are accepted, so signs, blanks and separators fail here and QDate sees
    // nothing but eight digits.
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    // Has to stand before the calendar check: month 00 and day 00 are no real date, so QDate would
    // refuse the value that means none.
    if (text == "00000000")
        return true;
    // Digits alone are not enough. "20230230" gets through the loop above, but February has no
    // 30th day, so the parsed date is invalid and the text is refused.
    return QDate::fromString(QString::fromStdString(text), QStringLiteral("yyyyMMdd")).isValid();
}

// A date a UPS takes: a real calendar day, not the "00000000" of none.
bool isSetDate(const std::string &text)
{
    // The stricter of the two checks. "00000000" passes isConsoleDate but fails here, while
    // "20240229" passes both because 2024 is a leap year.
    return text != "00000000" && isConsoleDate(text);
}

using upscontext::logInfo;

// Joins the fields as they are, so a caller must wrap free text in quoted() first. {"1", "20"}
// becomes "{1,20}". No fields and one empty field both give "{}", and two empty fields give "{,}".
std::string group(std::initializer_list<std::string> fields)
{
    std::string text = "{";
    bool first = true;
    for (const std::string &field : fields) {
        if (!first)
            text += ",";
        text += field;
        first = false;
    }
    return text + "}";
}

} // namespace

// Stores the reply in m_reply and hands the code back, so an exec method can set its answer and
// return in one statement. Code -1 for SET_BUZZER without groups gives "RES_SET_BUZZER{-1}". A
// second call replaces the first reply, so the last one before the handler returns is the one that
// counts.
int UPSController::replyForUI(const char *name, int code, const std::string &groups)
{
    m_reply = CommunicationData(std::string("RES_") + name + "{" + decimal(code) + "}" + groups);
    return code;
}

// Joins first and encodes afterwards, so the whole list travels as one quoted field: "100" and
// "110" become the single text 100,110. The reader has to split it at the commas again, so an
// entry must not contain one. An empty list gives the encoding of an empty text.
std::string UPSController::getCmdString(const std::vector<std::string> &list)
{
    std::string joined;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            joined += ",";
        joined += list[i];
    }
    return quoted(joined);
}

// The counterpart of getCmdString: each entry is encoded separately and becomes a field of its
// own, so commas inside an entry survive. The braces are included, so the result is a complete
// group and must not be passed through group() again. An empty list gives "{}".
std::string UPSController::convListToCmdStringString(const std::vector<std::string> &list)
{
    std::string text = "{";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += ",";
        text += quoted(list[i]);
    }
    return text + "}";
}

// ---- handlers ----

int UPSController::cmdGetUPSListForUI(message_header *, parameter *, void *context)
{
    // The handlers are static in style: the controller arrives as the context pointer and self()
    // turns it back into an object. They only unpack the arguments by position and call the exec
    // method, which checks them and sets the reply.
    return self(context)->execGetUPSListForUI();
}

int UPSController::cmdGetAutoBatteryTestForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetAutoBatteryTestForUI(textOf(values[0]));
}

int UPSController::cmdGetUPSSensitivityListForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetUPSSensitivityListForUI(textOf(values[0]));
}

int UPSController::cmdGetSelectedSensitivityForUI(message_header *, parameter *values,
                                                  void *context)
{
    return self(context)->execGetSelectedSensitivityForUI(textOf(values[0]));
}

int UPSController::cmdGetBatteryChangeInfoForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetBatteryChangeInfoForUI(textOf(values[0]));
}

int UPSController::cmdGetAutoBatteryTestGrayoutForUI(message_header *, parameter *values,
                                                     void *context)
{
    return self(context)->execGetAutoBatteryTetGrayoutForUI(textOf(values[0]));
}

int UPSController::cmdGetSystemUPSInfoForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetSystemUPSInfoForUI(textOf(values[0]));
}

int UPSController::cmdGetShutdownParamGrayoutForUI(message_header *, parameter *values,
                                                   void *context)
{
    return self(context)->execGetShutdownParamGrayoutForUI(textOf(values[0]));
}

int UPSController::cmdGetBatteryInfoForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetBatteryInfoForUI(textOf(values[0]));
}

int UPSController::cmdGetUPSStatusForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetUPSStatusForUI(textOf(values[0]));
}

int UPSController::cmdGetUPSStatusGraphBorderForUI(message_header *, parameter *values,
                                                   void *context)
{
    return self(context)->execGetUPSStatusGraphBorderForUI(textOf(values[0]));
}

int UPSController::cmdGetUPSRebootInfoForUI(message_header *, parameter *values, void *context)
{
    // The number is handed on in full width. The exec method treats it as a switch, where 0 asks
    // for the current settings and any other value for the defaults.
    return self(context)->execGetUPSRebootInfoForUI(textOf(values[0]), values[1].value.number);
}

int UPSController::cmdGetUPSOutputDelayTimeInfoForUI(message_header *, parameter *values,
                                                     void *context)
{
    return self(context)->execGetUPSOutputDelayTimeInfoForUI(textOf(values[0]),
                                                             values[1].value.number);
}

int UPSController::cmdGetUPSOutputDelayTimeListForUI(message_header *, parameter *values,
                                                     void *context)
{
    return self(context)->execGetUPSOutputDelayTimeListForUI(textOf(values[0]));
}

int UPSController::cmdGetUPSColdStartInfoForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetUPSColdStartInfoForUI(textOf(values[0]), values[1].value.number);
}

int UPSController::cmdGetUPSRebootGrayoutForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetUPSRebootGrayoutForUI(textOf(values[0]));
}

int UPSController::cmdGetUPSOutputDelayTimeGrayoutForUI(message_header *, parameter *values,
                                                        void *context)
{
    return self(context)->execGetUPSOutputDelayTimeGrayoutForUI(textOf(values[0]));
}

int UPSController::cmdGetUPSColdStartGrayoutForUI(message_header *, parameter *values,
                                                  void *context)
{
    return self(context)->execGetUPSColdStartGrayoutForUI(textOf(values[0]));
}

int UPSController::cmdGetComportListForUI(message_header *, parameter *, void *context)
{
    // The exec method's result is dropped and 0 is returned, which loses nothing here because that
    // query replies with code 0 in every case.
    self(context)->execGetComportListForUI();
    return 0;
}

int UPSController::cmdSetUPSBatteryTestForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execSetUPSBatteryTestForUI(textOf(values[0]), values[1].value.number);
}

int UPSController::cmdSetUPSSensitivityForUI(message_header *, parameter *values, void *context)
{
    // The numbers are passed on as 64-bit values on purpose: narrowing them here would wrap a
    // large one before toInt32 in the exec method could refuse it.
    return self(context)->execSetUPSSensitivityForUI(textOf(values[0]), values[1].value.number,
                                                     values[2].value.number);
}

int UPSController::cmdSetUPSBatteryChangeInfoForUI(message_header *, parameter *values,
                                                   void *context)
{
    // The order is use start, replacement, last replacement, next replacement. All of them are
    // plain texts, so the compiler would not notice two that were swapped.
    return self(context)->execSetUPSBatteryChangeInfoForUI(textOf(values[0]), textOf(values[1]),
                                                           textOf(values[2]), textOf(values[3]),
                                                           textOf(values[4]));
}

int UPSController::cmdSetUPSRebootInfoForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execSetUPSRebootInfoForUI(textOf(values[0]), values[1].value.number,
                                                    values[2].value.number, values[3].value.number);
}

int UPSController::cmdSetUPSOutputDelayTimeInfoForUI(message_header *, parameter *values,
                                                     void *context)
{
    return self(context)->execSetUPSOutputDelayTimeInfoForUI(
        textOf(values[0]), values[1].value.number, values[2].value.number, values[3].value.number,
        values[4].value.number);
}

int UPSController::cmdSetUPSColdStartInfoForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execSetUPSColdStartInfoForUI(textOf(values[0]), values[1].value.number);
}

int UPSController::cmdSendUPSRawCommandForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execSendUPSRawCommandForUI(textOf(values[0]), textOf(values[1]));
}

int UPSController::cmdGetAvailablePortForUI(message_header *, parameter *, void *context)
{
    return self(context)->execGetAvailablePortForUI();
}

int UPSController::cmdSetComportForUI(message_header *, parameter *values, void *context)
{
    // The handler returns 0 whether or not the port was accepted. A refusal shows only in the code
    // inside the reply, unlike in the handlers that return the exec method's result.
    self(context)->execSetComportForUI(textOf(values[0]));
    return 0;
}

int UPSController::cmdDeleteComportForUI(message_header *, parameter *, void *context)
{
    self(context)->execDeleteComportForUI();
    return 0;
}

int UPSController::cmdAutoSearchComportForUI(message_header *, parameter *, void *context)
{
    return self(context)->execAutoSearchComportForUI();
}

int UPSController::cmdGetSettingSyncPriorityForUI(message_header *, parameter *, void *context)
{
    self(context)->execGetSettingSyncPriorityForUI();
    return 0;
}

int UPSController::cmdSetSettingSyncPriorityForUI(message_header *, parameter *values,
                                                  void *context)
{
    // As with the port setting, a failed save is visible only in the reply's code, not in the
    // handler's result.
    self(context)->execSetSettingSyncPriorityForUI(values[0].value.number);
    return 0;
}

int UPSController::cmdGetEnabledUPSBuzzerForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetEnabledUPSBuzzerForUI(textOf(values[0]));
}

int UPSController::cmdSetBuzzerForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execSetBuzzerForUI(textOf(values[0]), values[1].value.number);
}

int UPSController::cmdExecBuzzerTestForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execExecBuzzerTestForUI(textOf(values[0]));
}

int UPSController::cmdExecSelfTestForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execExecSelfTestForUI(textOf(values[0]));
}

int UPSController::cmdGetSelfTestResultForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetSelfTestResultForUI(textOf(values[0]));
}

int UPSController::cmdGetOutputBStateForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetOutputBStateForUI(textOf(values[0]));
}

int UPSController::cmdStartOutputBControlForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execStartOutputBControlForUI(textOf(values[0]));
}

int UPSController::cmdStopOutputBControlForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execStopOutputBControlForUI(textOf(values[0]));
}

int UPSController::cmdGetOutputCStateForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execGetOutputCStateForUI(textOf(values[0]));
}

int UPSController::cmdStartOutputCControlForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execStartOutputCControlForUI(textOf(values[0]));
}

int UPSController::cmdStopOutputCControlForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execStopOutputCControlForUI(textOf(values[0]));
}

int UPSController::cmdSetDataLogTermForUI(message_header *, parameter *values, void *context)
{
    // The arguments are the term, the normal interval and the battery interval. A refused value is
    // told to the console through the reply, while the handler itself returns 0.
    self(context)->execSetDataLogTermForUI(values[0].value.number, values[1].value.number,
                                           values[2].value.number);
    return 0;
}

int UPSController::cmdGetDataLogTermForUI(message_header *, parameter *, void *context)
{
    self(context)->execGetDataLogTermForUI();
    return 0;
}

int UPSController::cmdGetDataLogDefaultTermForUI(message_header *, parameter *, void *context)
{
    self(context)->execGetDataLogDefaultTermForUI();
    return 0;
}

int UPSController::cmdSetMaxBackupTimeForUI(message_header *, parameter *values, void *context)
{
    return self(context)->execSetMaxBackupTimeForUI(textOf(values[0]), values[1].value.number);
}

int UPSController::cmdGetMaxBackupTimeForUI(message_header *, parameter *values, void *context)
{
    // An unknown identifier puts -1 into the reply, but the handler still returns 0.
    self(context)->execGetMaxBackupTimeForUI(textOf(values[0]));
    return 0;
}

int UPSController::cmdGetMaxBackupTimeDefaultForUI(message_header *, parameter *, void *context)
{
    self(context)->execGetMaxBackupTimeDefaultForUI();
    return 0;
}

// ---- queries ----

int UPSController::execGetUPSListForUI()
{
    // Takes no identifier and makes no identifier check, because this query is where the console
    // gets the identifiers from. Each UPS adds a group of five fields. With no UPS the reply is
    // just "RES_GET_UPS_LIST{-1}".
    const std::vector<upsInfoRemoteAgent> list = m_dll.getRemoteAgentUPSInfo();
    std::string groups;
    for (const upsInfoRemoteAgent &info : list) {
        // The two states go in unquoted and so must stay free of commas and braces, while
        // identifier, port and model are quoted as free text.
        groups += group({quoted(info.identify), quoted(info.port), quoted(info.model),
                         info.upsState, info.batteryState});
    }
    return replyForUI("GET_UPS_LIST", list.empty() ? -1 : 0, groups);
}

int UPSController::execGetAutoBatteryTestForUI(const std::string &id)
{
    // The pattern of most queries here: an identifier the device layer does not confirm is
    // answered with -1 and no groups, before anything is read or synchronised for it.
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_AUTO_BATTERY_TEST", -1);
    std::string value;
    getBatteryTestSync(&value);
    return replyForUI("GET_AUTO_BATTERY_TEST", 0, group({value}));
}

int UPSController::execGetUPSSensitivityListForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_UPS_SENSITIVITY_LIST", -1);
    const std::vector<std::string> voltages = m_dll.getOutputVoltageList();
    const std::vector<std::string> sensitivities = m_dll.getInputSensitivityList();
    // Refused only when both lists are empty. If just one is, the reply still has code 0 and two
    // fields, the missing list being an empty quoted text, so the positions stay the same.
    if (voltages.empty() && sensitivities.empty())
        return replyForUI("GET_UPS_SENSITIVITY_LIST", -1);
    return replyForUI("GET_UPS_SENSITIVITY_LIST", 0,
                      group({getCmdString(voltages), getCmdString(sensitivities)}));
}

int UPSController::execGetSelectedSensitivityForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_SELECTED_SENSITIVITY", -1);
    upsSensitivityInfo info;
    getSensitivitySync(&info);
    // The condition covers both tests, as ?: binds more loosely than ||. Code 1 tells the console
    // that at least one of the two values is missing, yet the group is still sent: with "100" and
    // no sensitivity it is "{100,}".
    const int code = info.outputVoltage.empty() || info.inputSensitivity.empty() ? 1 : 0;
    replyForUI("GET_SELECTED_SENSITIVITY", code,
               group({info.outputVoltage, info.inputSensitivity}));
    // Returns 0 even when the reply carries code 1, so an incomplete selection does not count as a
    // failed command.
    return 0;
}

int UPSController::execGetBatteryChangeInfoForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_BATTERY_CHANGE_INFO", -1);
    const upsBatteryChangeInfo info = m_dll.getBatteryChangeInfo();
    return replyForUI("GET_BATTERY_CHANGE_INFO", 0,
                      group({quoted(info.installationDate), quoted(info.replaceDate),
                             quoted(info.replaceDate), quoted(getNextBatteryReplayceDate())}));
}

int UPSController::execGetAutoBatteryTetGrayoutForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_AUTO_BATTERY_TEST_GRAYOUT", -1);
    return replyForUI("GET_AUTO_BATTERY_TEST_GRAYOUT", 0, group({m_dll.getBatteryTestEnable()}));
}

int UPSController::execGetSystemUPSInfoForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_SYSTEM_UPS_INFO", -1);
    const std::vector<std::string> info = m_dll.getSystemUpsInfo();
    // An empty list from the device layer is answered as a failure, so the console never gets code
    // 0 with an empty "{}" here.
    if (info.empty())
        return replyForUI("GET_SYSTEM_UPS_INFO", -1);
    return replyForUI("GET_SYSTEM_UPS_INFO", 0, convListToCmdStringString(info));
}

int UPSController::execGetShutdownParamGrayoutForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_SHUTDOWN_PARAM_GRAYOUT", -1);
    // The fields are enable flags as the device layer gives them, sent unquoted in the order
    // outlet B, outlet C, maximum backup time. The console can tell them apart only by position.
    const upsShutdownParamEnable enable = m_dll.getShutdownParamEnable();
    return replyForUI("GET_SHUTDOWN_PARAM_GRAYOUT", 0,
                      group({enable.outletB, enable.outletC, enable.maxBackupTime}));
}

int UPSController::execGetBatteryInfoForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_BATTERY_INFO", -1);
    const upsBatteryChangeInfo info = m_dll.getBatteryChangeInfo();
    return replyForUI("GET_BATTERY_INFO", 0,
                      group({quoted(info.replaceDate), quoted(getNextBatteryReplayceDate())}));
}

int UPSController::execGetUPSStatusForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_UPS_STATUS", -1);
    const UpsStatusData status = m_dll.getUpsStatusForUI();
    const UPSDataConverter *converter = UPSDataConverter::instance();
    // The readings are unsigned, but the converter works on signed numbers, so each is cast first;
    // one with all 64 bits set, for example, reaches the converter as -1. The converter then
    // replaces what it counts as invalid before the number becomes text.
    const auto value = [converter](uint64_t number) {
        return decimal(converter->convInvalidToDef(static_cast<long long>(number)));
    };
    return replyForUI("GET_UPS_STATUS", 0,
                      group({value(status.inputVoltage), value(status.outputVoltage),
                             value(status.inputFrequency), value(status.outputFrequency),
                             value(status.load), value(status.batteryLevel)}));
}

int UPSController::execGetUPSStatusGraphBorderForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_UPS_STATUS_GRAPH_BORDER", -1);
    const UpsStatusRangeData r = m_dll.getUpsStatusRangeForUI();
    const UPSDataConverter *converter = UPSDataConverter::instance();
    // The replacement for an invalid border depends on its side. Lower and nominal borders, and
    // both load borders, go through the minimum conversion, and upper borders through the maximum
    // one. A new border has to be given the helper that fits its side.
    const auto low = [converter](long long number) {
        return decimal(converter->convInvalidToMin(number));
    };
    const auto high = [converter](long long number) {
        return decimal(converter->convInvalidToMax(number));
    };
    const auto u = [](uint64_t number) { return static_cast<long long>(number); };
    // The group has 22 fields that are known by position alone: five for the input voltage, three
    // each for output voltage, input frequency and output frequency, two for load, one for battery
    // level, one for internal temperature, three for battery voltage and one for battery
    // temperature. Inserting or moving a field shifts the meaning of those after it.
    return replyForUI("GET_UPS_STATUS_GRAPH_BORDER", 0,
                      group({low(u(r.inputVoltageLowError)),
                             low(u(r.inputVoltageLowWarning)),
                             low(u(r.inputVoltageNominal)),
                             high(u(r.inputVoltageHighWarning)),
                             high(u(r.inputVoltageHighError)),
                             low(u(r.outputVoltageLow)),
                             low(u(r.outputVoltageNominal)),
                             high(u(r.outputVoltageHigh)),
                             low(u(r.inputFrequencyLow)),
                             low(u(r.inputFrequencyNominal)),
                             high(u(r.inputFrequencyHigh)),
                             low(u(r.outputFrequencyLow)),
                             low(u(r.outputFrequencyNominal)),
                             high(u(r.outputFrequencyHigh)),
                             low(u(r.loadWarning)),
                             low(u(r.loadCritical)),
                             low(u(r.batteryLowLevel)),
                             high(r.internalTemperatureHigh),
                             low(u(r.batteryVoltageLow)),
                             low(u(r.batteryVoltageNominal)),
                             high(u(r.batteryVoltageHigh)),
                             high(r.batteryTemperatureHigh)}));
}

int UPSController::execGetUPSRebootInfoForUI(const std::string &id, long long useDefault)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_UPS_REBOOT_INFO", -1);
    upsRebootInfo info;
    // A request for the defaults does not run the sync, so only a request for the current values
    // goes through getRebootInfoSync, which fills info through the pointer.
    if (useDefault != 0)
        info = getDefaultRebootInfo();
    else
        getRebootInfoSync(&info);
    return replyForUI("GET_UPS_REBOOT_INFO", 0,
                      group({info.autoReboot, info.delayStart, info.rebootBatteryLevel}));
}

int UPSController::execGetUPSOutputDelayTimeInfoForUI(const std::string &id, long long useDefault)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_UPS_OUTPUT_DELAY_TIME_INFO", -1);
    int commandDelay = 0;
    upsOutputDelayInfo delays;
    if (useDefault != 0) {
        // The command delay comes from a different place than the three outlet delays: it is an
        // int of the agent's own, while the outlets' delays are texts. That is why it alone needs
        // decimal() in the reply.
        commandDelay = getDefaultCmdOnStartDelay();
        delays = getDefaultOutputDelayInfo();
    } else {
        commandDelay = getCmdOnStartDelay();
        // Only a target for the sync to write to; its content is dropped because the device layer
        // is asked again afterwards. The call must stay in front of that second read.
        upsOutputDelayInfo synced;
        getOutputDelayInfoSync(&synced);
        // The sync may have written the agent's delays to the UPS: read them again.
        delays = m_dll.getOutputDelayInfo();
    }
    return replyForUI(
        "GET_UPS_OUTPUT_DELAY_TIME_INFO", 0,
        group({decimal(commandDelay), delays.onADelay, delays.onBDelay, delays.onCDelay}));
}

int UPSController::execGetUPSOutputDelayTimeListForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_UPS_OUTPUT_DELAY_TIME_LIST", -1);
    const upsOutputDelayInfoList lists = m_dll.getOutputDelayList();
    // Sends three groups and not one. Each list is a single text put in unquoted, so a list "0,10"
    // comes out as "{0,10}", with its commas acting as field separators, and the group's position
    // tells which outlet it belongs to.
    return replyForUI("GET_UPS_OUTPUT_DELAY_TIME_LIST", 0,
                      group({lists.onADelay}) + group({lists.onBDelay}) + group({lists.onCDelay}));
}

int UPSController::execGetUPSColdStartInfoForUI(const std::string &id, long long useDefault)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_UPS_COLD_START_INFO", -1);
    std::string value;
    if (useDefault != 0)
        value = getDefaultColdStart();
    else
        getColdStartSync(&value);
    return replyForUI("GET_UPS_COLD_START_INFO", 0, group({value}));
}

int UPSController::execGetUPSRebootGrayoutForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_UPS_REBOOT_GRAYOUT", -1);
    const upsRebootInfoEnable enable = m_dll.getRebootInfoEnable();
    return replyForUI("GET_UPS_REBOOT_GRAYOUT", 0,
                      group({enable.autoReboot, enable.delayStart, enable.rebootBatteryLevel}));
}

int UPSController::execGetUPSOutputDelayTimeGrayoutForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT", -1);
    const upsOutputDelayInfoEnable enable = m_dll.getOutputDelayInfoEnable();
    return replyForUI("GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT", 0,
                      group({enable.onADelay, enable.onBDelay, enable.onCDelay}));
}

int UPSController::execGetUPSColdStartGrayoutForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_UPS_COLD_START_GRAYOUT", -1);
    return replyForUI("GET_UPS_COLD_START_GRAYOUT", 0, group({m_dll.getColdStartEnable()}));
}

int UPSController::execGetComportListForUI()
{
    // Lists the UPSs on the ports returned by getSearchCom(). With none the code is still 0 and no
    // group follows, whereas GET_UPS_LIST answers an empty list with -1.
    std::string groups;
    for (const upsInfoRemoteAgent &info : m_dll.getAgentPortUPSInfoList(getSearchCom()))
        groups += group({quoted(info.identify), quoted(info.port), quoted(info.model)});
    return replyForUI("GET_COMPORT_LIST", 0, groups);
}

int UPSController::execGetAvailablePortForUI()
{
    // The device layer looks through the device folders and its device
    // table for them: off the main thread, and a console's request is
    // answered once it has.
    UPSDllUtils *dll = &m_dll;
    // The callback gets the device layer's pointer and not the controller, so it cannot touch the
    // controller's members while it runs on another thread. The device layer object has to outlive
    // the lookup.
    m_reply = CommunicationData(m_portLook->answer([dll] {
        const std::vector<std::string> ports = dll->getCOMDeviceList();
        std::string groups;
        for (const std::string &port : ports)
            groups += group({quoted(port)});
        // The whole reply text is built by hand because replyForUI writes to m_reply, which this
        // callback must leave alone. The leading "RES_" must be kept here as well. No ports gives
        // code -1 and no groups.
        return "RES_GET_AVAILABLE_PORT{" + decimal(ports.empty() ? -1 : 0) + "}" + groups;
    }));
    // The outcome may not be known yet at this point, so the -1 for an empty port list appears
    // only in the reply text and never in the returned value.
    return 0;
}

int UPSController::execGetSettingSyncPriorityForUI()
{
    return replyForUI("GET_SETTING_SYNC_PRIORITY", 0, group({decimal(getSettingSyncPriority())}));
}

int UPSController::execGetEnabledUPSBuzzerForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_ENABLED_UPS_BUZZER", -1);
    const std::vector<std::string> allowed = m_dll.getBuzzerSettingList();
    std::string value;
    getBuzzerOnOffSync(&value);
    // A UPS that lists no buzzer settings is answered with -1. Otherwise the reply has two groups:
    // first the allowed settings, then the current one in a group of its own.
    if (allowed.empty())
        return replyForUI("GET_ENABLED_UPS_BUZZER", -1);
    return replyForUI("GET_ENABLED_UPS_BUZZER", 0, convListToCmdString(allowed) + group({value}));
}

int UPSController::execGetSelfTestResultForUI(const std::string &id)
{
    // There is nothing to report until a self test has been started: execExecSelfTestForUI moves
    // the state away from SELF_TEST_NONE. While the test runs the query succeeds, and the state
    // field tells that it is still running.
    if (!m_dll.checkUpsID(id) || m_selfTestState == SELF_TEST_NONE)
        return replyForUI("GET_SELF_TEST_RESULT", -1);
    return replyForUI("GET_SELF_TEST_RESULT", 0,
                      group({decimal(m_selfTestState), quoted(m_selfTestTime)}));
}

int UPSController::execGetOutputBStateForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_OUTPUT_B_STATE", -1);
    const std::string state = m_dll.getOutputBState();
    // An empty state means that the device layer has none to give. It is turned into -1 so that
    // code 0 is always followed by a real state.
    if (state.empty())
        return replyForUI("GET_OUTPUT_B_STATE", -1);
    return replyForUI("GET_OUTPUT_B_STATE", 0, group({state}));
}

int UPSController::execGetOutputCStateForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("GET_OUTPUT_C_STATE", -1);
    const std::string state = m_dll.getOutputCState();
    if (state.empty())
        return replyForUI("GET_OUTPUT_C_STATE", -1);
    return replyForUI("GET_OUTPUT_C_STATE", 0, group({state}));
}

int UPSController::execGetDataLogTermForUI()
{
    // The data log's term is the one the disk holds: a change still on its
    // way to the disk is not in force yet.
    const int term = m_dataLog ? m_dataLog->term() : getDataLogRecordTerm();
    // Without a data log object the term falls back to the stored setting. The two intervals are
    // read from the settings in both cases, so they can already be new while the term is still the
    // old one.
    return replyForUI("GET_DATALOG_TERM", 0,
                      group({decimal(term), decimal(getDataLogRecordIntNormal()),
                             decimal(getDataLogRecordIntBack())}));
}

int UPSController::execGetDataLogDefaultTermForUI()
{
    return replyForUI(
        "GET_DATALOG_DEFAULT_TERM", 0,
        group({decimal(getDefaultDataLogRecordTerm()), decimal(getDefaultDataLogRecordIntNormal()),
               decimal(getDefaultDataLogRecordIntBack())}));
}

int UPSController::execGetMaxBackupTimeForUI(const std::string &id)
{
    // The console reads the stored value even for an identifier it does not know.
    const int code = m_dll.checkUpsID(id) ? 0 : -1;
    // Unlike the other queries, the value is sent along with -1 too. A console that reads the
    // group has to look at the code to know whether the identifier was accepted.
    return replyForUI("GET_MAX_BACKUP_TIME", code, group({decimal(getMaxBackupTime())}));
}

int UPSController::execGetMaxBackupTimeDefaultForUI()
{
    int normal = 0;
    int shortTime = 0;
    int longTime = 0;
    // Fills all three values in the order normal, short, long, and the reply below keeps that
    // order.
    getDefaultMaxBackupTime(&normal, &shortTime, &longTime);
    // This one reply has no "RES_" in front; the console reads it so.
    m_reply = CommunicationData("GET_MAX_BACKUP_TIME_DEFAULT{0}" +
                                group({decimal(normal), decimal(shortTime), decimal(longTime)}));
    return 0;
}

// ---- setting changes: the UPS first, the agent's copy only on success ----
// A copy the disk refuses, at once or later, is put back to the previous
// values and so is the UPS: the UPS, the agent's memory and its files agree
// again, and the console hears that the settings could not be saved.

int UPSController::execSetUPSBatteryTestForUI(const std::string &id, long long value)
{
    // Identifier and range are checked before the UPS is touched, so a refused request changes
    // neither the UPS nor the settings. The other setting changes open in the same way.
    int number = 0;
    if (!m_dll.checkUpsID(id) || !toInt32(value, &number))
        return replyForUI("SET_UPS_BATTERY_TEST", -1);
    int code = m_dll.setBatteryTest(number);
    // The undo is prepared before the new value is stored in the agent's copy. It gets the names
    // of the settings to restore and a writer that takes their numbers in the same order, so n[0]
    // belongs to the first name in the list.
    const SaveRollback::Undo undo =
        upsWriteBack("automatic battery test", id, {UPS_SET_DATA_BATTERY_LIFE_TEST},
                     [this](const std::vector<int> &n) { return m_dll.setBatteryTest(n[0]); });
    // The && keeps the copy unchanged when the UPS refused, and the UPS's own code is then the
    // answer. NOT_SAVED means something else: the UPS took the value but the agent could not store
    // it.
    if (code == 0 && !setBatteryTest(decimal(number), true, undo))
        code = RefusalCodes::NOT_SAVED;
    return replyForUI("SET_UPS_BATTERY_TEST", code);
}

int UPSController::execSetUPSSensitivityForUI(const std::string &id, long long voltage,
                                              long long sensitivity)
{
    int v = 0;
    int s = 0;
    if (!m_dll.checkUpsID(id) || !toInt32(voltage, &v) || !toInt32(sensitivity, &s))
        return replyForUI("SET_UPS_SENSITIVITY", -1);
    int code = m_dll.setSensitivity(v, s);
    // The two settings go to the UPS in one call, so they are undone in one call too. The list and
    // the indexes have to agree: n[0] is the output voltage and n[1] the input sensitivity.
    const SaveRollback::Undo undo = upsWriteBack(
        "output voltage and input sensitivity", id,
        {UPS_SET_DATA_OUTPUT_VOLTAGE, UPS_SET_DATA_INPUT_SENSITIVITY},
        [this](const std::vector<int> &n) { return m_dll.setSensitivity(n[0], n[1]); });
    if (code == 0 && !setSensitivity(decimal(v), decimal(s), true, undo))
        code = RefusalCodes::NOT_SAVED;
    return replyForUI("SET_UPS_SENSITIVITY", code);
}

int UPSController::execSetUPSBatteryChangeInfoForUI(const std::string &id,
                                                    const std::string &useStart,
                                                    const std::string &replace,
                                                    const std::string &lastReplace,
                                                    const std::string &nextReplace)
{
    (void)lastReplace; // the console sends it; nothing keeps it
    if (!m_dll.checkUpsID(id))
        return replyForUI("SET_UPS_BATTERY_CHANGE_INFO", -1);
    // The dates go to the UPS and into the settings files as they are.
    if (!isConsoleDate(useStart) || !isConsoleDate(replace) || !isConsoleDate(nextReplace)) {
        // One bad date rejects the whole request, so the dates cannot end up partly old and partly
        // new. "00000000" is accepted for each of them. The check covers the three dates that are
        // used, not the last replacement date.
        logInfo("[ERR] SET_UPS_BATTERY_CHANGE_INFO : a date is not yyyyMMdd, nothing written");
        return replyForUI("SET_UPS_BATTERY_CHANGE_INFO", -1);
    }
    // Sending first is only sensible if the old dates could be sent again after a failed save. If
    // the previous replacement date is "00000000", for example, there is no date to go back to, so
    // the copy is stored first. That way is open when the reply can wait for the disk, or when no
    // settings writer is installed and saves are immediate.
    if (!batteryDatesWritableBack() && (DeferredReply::available() || !IniFileWriter::installed()))
        return setBatteryDatesCopyFirst(id, useStart, replace, nextReplace);
    // The device layer takes the replacement date first and the use-start date second, the reverse
    // of this method's own parameters. The undo below must use the same order.
    int code = m_dll.setBatteryChangeInfo(replace, useStart);
    // The list of names is empty because dates are not plain numbers. The writer ignores its
    // argument and reads both dates from the settings at the moment it runs, not when it is built.
    // If either is not a console date it returns -1 without calling the UPS.
    const SaveRollback::Undo undo =
        upsWriteBack("battery dates", id, {}, [this](const std::vector<int> &) {
            const std::string replaced =
                m_settings.getUPSDataValue(UPS_SET_DATA_BATTERY_REPLACE_DATE);
            const std::string started = getBatteryUsedStartDate();
            if (!isConsoleDate(replaced) || !isConsoleDate(started))
                return -1;
            return m_dll.setBatteryChangeInfo(replaced, started);
        });
    if (code == 0) {
        // The next replacement date is the agent's alone and is not sent to the UPS. Its result is
        // kept in a variable so that updateBatteryInfo, the left side of the || below, still runs
        // when this save fails.
        const bool nextStored = setNextBatteryReplaceDate(nextReplace);
        if (!updateBatteryInfo(true, undo) || !nextStored)
            code = RefusalCodes::NOT_SAVED;
    }
    return replyForUI("SET_UPS_BATTERY_CHANGE_INFO", code);
}

// Tells whether the dates held now could be sent to the UPS again if a save failed. An empty or
// "00000000" replacement date makes it false. A missing use-start date matters only when
// checkSupportInstallation() is true. It must be asked before the new dates are stored.
bool UPSController::batteryDatesWritableBack()
{
    // The use-start date reaches the UPS only when the UPS stores one.
    return isSetDate(m_settings.getUPSDataValue(UPS_SET_DATA_BATTERY_REPLACE_DATE)) &&
           (!m_dll.checkSupportInstallation() || isSetDate(getBatteryUsedStartDate()));
}

int UPSController::setBatteryDatesCopyFirst(const std::string &id, const std::string &useStart,
                                            const std::string &replace,
                                            const std::string &nextReplace)
{
    static const char name[] = "SET_UPS_BATTERY_CHANGE_INFO";
    const std::string replaced = m_settings.getUPSDataValue(UPS_SET_DATA_BATTERY_REPLACE_DATE);
    const std::map<std::string, std::string> paramBefore = {
        {UPS_PARAM_USED_START_DATE, paramValue(UPS_PARAM_USED_START_DATE)},
        {UPS_PARAM_NEXT_BATTERY_REPLACE_DATE, paramValue(UPS_PARAM_NEXT_BATTERY_REPLACE_DATE)}};
    // A date in force stays as stored: an empty key reads as the unset date.
    const auto kept = [this](const std::string &key, const std::string &inForce,
                             const std::string &date) {
        return inForce == date ? paramValue(key) : date;
    };
    const AfterSave::Mark begun = AfterSave::begin();
    const bool dataStored = writeData({{UPS_SET_DATA_BATTERY_REPLACE_DATE, replace}});
    if (!dataStored ||
        !writeParam({{UPS_PARAM_USED_START_DATE,
                      kept(UPS_PARAM_USED_START_DATE, getBatteryUsedStartDate(), useStart)},
                     {UPS_PARAM_NEXT_BATTERY_REPLACE_DATE,
                      kept(UPS_PARAM_NEXT_BATTERY_REPLACE_DATE, getNextBatteryReplayceDate(),
                           nextReplace)}})) {
        if (dataStored)
            writeData({{UPS_SET_DATA_BATTERY_REPLACE_DATE, replaced}});
        return replyForUI(name, RefusalCodes::NOT_SAVED);
    }
    // Without a settings writer the saves are on the disk already, and the
    // answer is given now.
    const DeferredReply::Completion completion = DeferredReply::take();
    auto code = std::make_shared<int>(RefusalCodes::NOT_SAVED);
    const auto answer = [completion, code] {
        if (completion)
            completion(std::string("RES_") + name + "{" + decimal(*code) + "}");
    };
    m_afterSave.run(
        begun,
        [this, id, useStart, replace, replaced, paramBefore, code, answer](bool) {
            // Another UPS may have been connected meanwhile.
            *code = m_dll.checkUpsID(id) ? m_dll.setBatteryChangeInfo(replace, useStart) : -1;
            if (*code == 0) {
                if (replaced != replace)
                    sendChangeEvent(AfterSave::begin(), 1039, m_dll.getEventLogMsg(1039, replace));
            } else {
                logInfo("[ERR] SET_UPS_BATTERY_CHANGE_INFO : the UPS refused the dates; the "
                        "agent's copy has the previous ones again");
                writeData({{UPS_SET_DATA_BATTERY_REPLACE_DATE, replaced}});
                writeParam(paramBefore);
            }
            answer();
        },
        [this, replaced, paramBefore, answer] {
            // The file that was saved must not keep the dates either.
            writeData({{UPS_SET_DATA_BATTERY_REPLACE_DATE, replaced}});
            writeParam(paramBefore);
            qWarning("the UPS settings could not be saved; the battery dates were not sent to "
                     "the UPS, which keeps the dates it had");
            answer();
        });
    // Answered through the completion when it was taken.
    return replyForUI(name, completion ? 0 : *code);
}

int UPSController::execSetUPSRebootInfoForUI(const std::string &id, long long autoReboot,
                                             long long delayStart, long long level)
{
    int reboot = 0;
    int delay = 0;
    int battery = 0;
    if (!m_dll.checkUpsID(id) || !toInt32(autoReboot, &reboot) || !toInt32(delayStart, &delay) ||
        !toInt32(level, &battery))
        return replyForUI("SET_UPS_REBOOT_INFO", -1);
    int code = m_dll.setRebootInfo(reboot, delay, battery);
    // Names and indexes run in the same order as the parameters of setRebootInfo: automatic
    // reboot, start delay, battery level. All are ints, so a mix-up would compile and restore the
    // wrong settings.
    const SaveRollback::Undo undo = upsWriteBack(
        "reboot settings", id,
        {UPS_SET_DATA_AUTO_REBOOT, UPS_SET_DATA_DELAY_START, UPS_SET_DATA_REBOOT_BATTERY_LEVEL},
        [this](const std::vector<int> &n) { return m_dll.setRebootInfo(n[0], n[1], n[2]); });
    if (code == 0 && !setRebootInfo(decimal(reboot), decimal(delay), decimal(battery), true, undo))
        code = RefusalCodes::NOT_SAVED;
    return replyForUI("SET_UPS_REBOOT_INFO", code);
}

int UPSController::execSetUPSOutputDelayTimeInfoForUI(const std::string &id, long long commandDelay,
                                                      long long delayA, long long delayB,
                                                      long long delayC)
{
    int command = 0;
    int a = 0;
    int b = 0;
    int c = 0;
    // All four numbers are checked before any is used. One that does not fit into 32 bits refuses
    // the request, even if it is the command delay, which the UPS never receives.
    if (!m_dll.checkUpsID(id) || !toInt32(commandDelay, &command) || !toInt32(delayA, &a) ||
        !toInt32(delayB, &b) || !toInt32(delayC, &c))
        return replyForUI("SET_UPS_OUTPUT_DELAY_TIME_INFO", -1);
    int code = m_dll.setOutputDelayInfo(a, b, c);
    // The command-on-start delay is the agent's alone.
    const SaveRollback::Undo undo = upsWriteBack(
        "outlet start delays", id,
        {UPS_SET_DATA_ON_A_DELAY, UPS_SET_DATA_ON_B_DELAY, UPS_SET_DATA_ON_C_DELAY},
        [this](const std::vector<int> &n) { return m_dll.setOutputDelayInfo(n[0], n[1], n[2]); });
    if (code == 0) {
        // Stored only after the UPS has taken the outlet delays. The result is kept and tested
        // last, so a failure here does not stop the outlet delays from being stored; either
        // failure gives NOT_SAVED.
        const bool commandStored = setCmdOnStartDelay(decimal(command));
        if (!setOutputDelayInfo(decimal(a), decimal(b), decimal(c), true, undo) || !commandStored)
            code = RefusalCodes::NOT_SAVED;
    }
    return replyForUI("SET_UPS_OUTPUT_DELAY_TIME_INFO", code);
}

int UPSController::execSetUPSColdStartInfoForUI(const std::string &id, long long value)
{
    int number = 0;
    if (!m_dll.checkUpsID(id) || !toInt32(value, &number))
        return replyForUI("SET_UPS_COLD_START_INFO", -1);
    int code = m_dll.setColdStart(number);
    const SaveRollback::Undo undo =
        upsWriteBack("cold start setting", id, {UPS_SET_DATA_COLD_START},
                     [this](const std::vector<int> &n) { return m_dll.setColdStart(n[0]); });
    // The stored text is made from the checked 32-bit number and not from the console's value, so
    // the copy holds exactly what was sent to the UPS.
    if (code == 0 && !setColdStart(decimal(number), true, undo))
        code = RefusalCodes::NOT_SAVED;
    return replyForUI("SET_UPS_COLD_START_INFO", code);
}

int UPSController::execSetBuzzerForUI(const std::string &id, long long value)
{
    int number = 0;
    if (!m_dll.checkUpsID(id) || !toInt32(value, &number))
        return replyForUI("SET_BUZZER", -1);
    int code = m_dll.setBuzzerOnOff(number);
    const SaveRollback::Undo undo =
        upsWriteBack("buzzer setting", id, {UPS_SET_DATA_BUZZER},
                     [this](const std::vector<int> &n) { return m_dll.setBuzzerOnOff(n[0]); });
    if (code == 0 && !setBuzzerOnOff(decimal(number), true, undo))
        code = RefusalCodes::NOT_SAVED;
    return replyForUI("SET_BUZZER", code);
}

// ---- UPS operations ----

int UPSController::execSendUPSRawCommandForUI(const std::string &id, const std::string &command)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("SEND_UPS_RAW_COMMAND", -1);
    const std::string answer = m_dll.sendRawCommandForUI(command);
    // The device layer signals failure with an empty answer, so a command the UPS replies to with
    // nothing cannot be told apart from one that failed. Both give -1.
    if (answer.empty())
        return replyForUI("SEND_UPS_RAW_COMMAND", -1);
    // The answer is whatever text the UPS returned, so it is quoted to keep commas or braces in it
    // from being read as part of the reply.
    return replyForUI("SEND_UPS_RAW_COMMAND", 0, group({quoted(answer)}));
}

int UPSController::execExecBuzzerTestForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("EXEC_BUZZER_TEST", -1);
    const int code = m_dll.execBuzzerTest();
    // The event is sent only for a test the UPS accepted. A refused one leaves no event, and its
    // code goes to the console.
    if (code == 0)
        sendEventLog(1046, m_dll.getEventLogMsg(1046, ""));
    return replyForUI("EXEC_BUZZER_TEST", code);
}

int UPSController::execExecSelfTestForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("EXEC_SELF_TEST", -1);
    const int code = m_dll.execSelfTest();
    // Leaves before the state is touched, so a refused start keeps the result of the previous self
    // test available to execGetSelfTestResultForUI.
    if (code != 0)
        return replyForUI("EXEC_SELF_TEST", code);
    // From here on the result query reports a running test in place of the earlier result. The
    // state is set before the timer is started, so the timer finds the test marked as running.
    m_selfTestState = SELF_TEST_RUNNING;
    setTestStateTimer(1);
    sendEventLog(1047, m_dll.getEventLogMsg(1047, ""));
    return replyForUI("EXEC_SELF_TEST", 0);
}

int UPSController::execStartOutputBControlForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("START_OUTPUT_B_CONTROL", -1);
    const int code = m_dll.startOutputBControl();
    // The agent's record of the outlet follows the UPS: "1" is stored only when the start was
    // accepted. A refused command leaves the record as it was, and the stop below stores "0" by
    // the same rule.
    if (code == 0)
        setOutputBControl("1");
    return replyForUI("START_OUTPUT_B_CONTROL", code);
}

int UPSController::execStopOutputBControlForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("STOP_OUTPUT_B_CONTROL", -1);
    const int code = m_dll.stopOutputBControl();
    if (code == 0)
        setOutputBControl("0");
    return replyForUI("STOP_OUTPUT_B_CONTROL", code);
}

int UPSController::execStartOutputCControlForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("START_OUTPUT_C_CONTROL", -1);
    // Outlet C has its own calls and its own record, separate from outlet B, so switching one does
    // not change what is stored for the other.
    const int code = m_dll.startOutputCControl();
    if (code == 0)
        setOutputCControl("1");
    return replyForUI("START_OUTPUT_C_CONTROL", code);
}

int UPSController::execStopOutputCControlForUI(const std::string &id)
{
    if (!m_dll.checkUpsID(id))
        return replyForUI("STOP_OUTPUT_C_CONTROL", -1);
    const int code = m_dll.stopOutputCControl();
    if (code == 0)
        setOutputCControl("0");
    return replyForUI("STOP_OUTPUT_C_CONTROL", code);
}

// ---- ports and agent settings ----

int UPSController::execSetComportForUI(const std::string &port)
{
    // Only a port the device layer lists: the name is stored as a comma-separated
    // list entry and later opened.
    const std::vector<std::string> present = m_dll.getCOMDeviceList();
    // The comparison is exact, so a different spelling or case of a listed name is refused. An
    // empty name is refused as well unless the device layer lists one.
    if (std::find(present.begin(), present.end(), port) == present.end()) {
        logInfo("[ERR] SET_COMPORT : " + port + " is not a serial port of this machine");
        return replyForUI("SET_COMPORT", -1);
    }
    // A stored port is not replaced. The console has to remove it with the delete command before
    // another is accepted, so this command cannot pull the setting away from a UPS in use.
    if (!getSearchCom().empty())
        return replyForUI("SET_COMPORT", -1);
    return replyForUI("SET_COMPORT", setSearchCom(port) ? 0 : -1);
}

int UPSController::execDeleteComportForUI()
{
    // Both lists are read before the setting is cleared, since afterwards the stored ports could
    // no longer be compared with the open one.
    const std::vector<std::string> ports = getSearchCom();
    const std::vector<std::string> open = m_dll.getConnectPortList();
    setSearchCom("");
    for (const std::string &port : ports) {
        // Only the first connected port is compared. Stored ports that are not open need nothing
        // more than the cleared setting.
        if (open.empty() || port != open.front())
            continue;
        const ups_connect_status state = m_dll.getConnectStatus();
        // A connection that is still being set up is not closed in the middle of it. The request
        // is noted in m_closeReserved and the method goes on, so the reply does not wait for the
        // close.
        if (state == UPS_CONNECT_OPENING || state == UPS_CONNECT_INITIALIZING) {
            m_closeReserved = true;
        } else if (m_dll.closeUPS()) {
            // The status is reset and the communication loss reported only when the close worked;
            // otherwise both keep describing a UPS that is still open.
            m_dll.setConnectStatus(UPS_CONNECT_NONE);
            sendComError();
        }
        // At most one port can match the open one, so the loop ends here. Going on could close or
        // reserve a second time if the stored list named the port twice.
        break;
    }
    // The code is 0 whether the port was closed, reserved for closing or not open at all, so it
    // does not tell the console that the UPS is gone.
    m_reply = CommunicationData("RES_DELETE_COMPORT{0}");
    return 0;
}

int UPSController::execAutoSearchComportForUI()
{
    const ups_connect_status state = m_dll.getConnectStatus();
    // While a connection is being set up, a second search is not started. The close is reserved
    // and the console gets -1, so it has to ask again later.
    if (state == UPS_CONNECT_OPENING || state == UPS_CONNECT_INITIALIZING) {
        m_closeReserved = true;
        return replyForUI("AUTO_SEARCH_PORT", -1);
    }
    // A communication loss is reported only for a UPS that was there; with none
    // open the search simply starts.
    if (m_dll.isUpsOpen()) {
        // The search must not begin while the old connection still holds its port, so a failed
        // close ends the request with the status unchanged.
        if (!m_dll.closeUPS()) {
            logInfo("[ERR] AUTO_SEARCH_PORT : the open UPS did not close");
            return replyForUI("AUTO_SEARCH_PORT", -1);
        }
        m_dll.setConnectStatus(UPS_CONNECT_NONE);
        sendComError();
    } else {
        m_dll.setConnectStatus(UPS_CONNECT_NONE);
    }
    // Reached only with no UPS open and the status back at UPS_CONNECT_NONE. The reply carries the
    // code openUpsAuto returns for starting the search.
    return replyForUI("AUTO_SEARCH_PORT", openUpsAuto());
}

int UPSController::execSetSettingSyncPriorityForUI(long long priority)
{
    // The number is passed on as text, and a false result from the setter becomes -1 in the reply.
    return replyForUI("SET_SETTING_SYNC_PRIORITY",
                      setSettingSyncPriority(decimal(priority)) ? 0 : -1);
}

int UPSController::execSetDataLogTermForUI(long long term, long long normalInterval,
                                           long long batteryInterval)
{
    // Both bounds are inclusive, so the smallest and the largest allowed value are accepted.
    const auto inRange = [](long long value, long long low, long long high) {
        return value >= low && value <= high;
    };
    // The console offers 1-15 weeks; a longer term the agent keeps from its
    // settings (up to the data log's longest) is taken back unchanged, so the
    // intervals can change without shortening the history.
    const long long stored = getDataLogRecordTerm();
    // With 20 weeks stored and a longest term of at least 20, the console may send 20 back or
    // choose 1 to 15, but 19 is refused because it is neither offered nor the stored value. The
    // second range check keeps even the stored term within what the data log can hold.
    const bool termTaken =
        inRange(term, DATALOG_TERM_MIN, DATALOG_TERM_MAX) ||
        (term == stored && inRange(term, DATALOG_TERM_MIN, DataLog::MAX_TERM_WEEKS));
    if (!termTaken) {
        logInfo("[ERR] SET_DATALOG_TERM : term out of range " + decimal(term) + " (stored " +
                decimal(stored) + ")");
        // The term has a refusal code of its own, so the console can tell it from a wrong
        // interval, which gives -1. Nothing has been stored at this point.
        return replyForUI("SET_DATALOG_TERM", RefusalCodes::TERM_OUT_OF_RANGE);
    }
    // Both intervals share the same limits, and one bad interval refuses the whole request, the
    // term included.
    if (!inRange(normalInterval, DATALOG_INTERVAL_MIN, DATALOG_INTERVAL_MAX) ||
        !inRange(batteryInterval, DATALOG_INTERVAL_MIN, DATALOG_INTERVAL_MAX)) {
        logInfo("[ERR] SET_DATALOG_TERM : out of range " + decimal(term) + "," +
                decimal(normalInterval) + "," + decimal(batteryInterval));
        return replyForUI("SET_DATALOG_TERM", -1);
    }
    // The term reaches the data log once the file is on the disk.
    if (!setDataLogInfo(decimal(term), decimal(normalInterval), decimal(batteryInterval)))
        return replyForUI("SET_DATALOG_TERM", RefusalCodes::NOT_SAVED);
    replyForUI("SET_DATALOG_TERM", 0);
    // Reached only after the settings were accepted for saving, so a refused request leaves the
    // recording timer as it was. The reply is already set and does not depend on this call.
    setDataLogRecoedTimer();
    return 0;
}

int UPSController::execSetMaxBackupTimeForUI(const std::string &id, long long value)
{
    int minutes = 0;
    if (!m_dll.checkUpsID(id) || value < 0 || value > MAX_BACKUP_TIME_MAX ||
        !toInt32(value, &minutes))
        return replyForUI("SET_MAX_BACKUP_TIME", -1);
    // Kept even when the UPS refuses it: the shutdown sequence writes it again.
    int code = m_dll.setMaxBackupTime(minutes);
    if (!setMaxBackupTime(decimal(minutes)))
        code = -1;
    return replyForUI("SET_MAX_BACKUP_TIME", code);
}
