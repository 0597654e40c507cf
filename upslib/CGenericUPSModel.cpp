/*
 * Picks the limit rows that suit the model name and, on request, narrows them to the present
 * operating modes. The constructor keeps the matching rows in table order and GetUPSStatusRange
 * takes the first whose keys fit, so specific rows have to stand before wildcard ones. Modes the
 * caller does not give are read from the UPS through the function sets, and limits without a
 * matching row stay UT_NOT_AVAILABLE. isSupported runs a condition built by CFSDefine with this
 * model as its gate.
 */
#include "CGenericUPSModel.h"

#include "CFSDefine.h"
#include "CFunctionSet.h"
#include "CLibUtils.h"
#include "CompiledPattern.h"

#include <memory>

namespace kups {

namespace {
const uint32_t NA = UT_NOT_AVAILABLE;

// Searches anywhere in the name, so a pattern needs its own anchors to match a whole name. A
// malformed pattern matches nothing and does not stop the constructor.
bool found(const std::string &pattern, const std::string &name)
{
    try {
        return std::regex_search(name, compiledPattern(pattern));
    } catch (const std::regex_error &) {
        return false;
    }
}

// NA in a table row is a wildcard; an unknown value, itself NA, fits only such a row.
bool keyMatches(uint32_t key, uint32_t value)
{
    return key == NA || key == value;
}

// GetUPSStatusRange fills the record as an array of 32-bit words, which allows no padding or
// fields of another size.
static_assert(sizeof(UPS_STATUS_RANGE_SET) == 25 * sizeof(uint32_t), "range record layout");
} // namespace

CGenericUPSModel::CGenericUPSModel(const char *name) : m_name(name ? name : "")
{
    // The rows are kept by address, so the tables must live as long as the model.
    const StatusRangeTables &tables = statusRangeTables();
    for (const auto &row : tables.voltage) {
        if (found(row.pattern, m_name))
            m_voltageRows.push_back(&row);
    }
    for (const auto &row : tables.frequency) {
        if (found(row.pattern, m_name))
            m_frequencyRows.push_back(&row);
    }
    for (const auto &row : tables.battery) {
        if (found(row.pattern, m_name))
            m_batteryRows.push_back(&row);
    }
    m_fullNameModel = tables.fullNameModel;
}

bool CGenericUPSModel::isSupported(const char *condition)
{
    std::unique_ptr<IOperator<bool>> checker(CFSDefine::createChecker(this, condition));
    // createChecker returns null for a word it does not know, which counts as not supported.
    return checker && checker->doOperation();
}

void CGenericUPSModel::GetUPSStatusRange(UPS_STATUS_RANGE_SET *range,
                                         const UPS_STATUS_RANGE_CONF *conf)
{
    if (!range)
        return;
    uint32_t *field = reinterpret_cast<uint32_t *>(range);
    for (int i = 0; i < 24; ++i)
        field[i] = NA;

    uint32_t onBattery = conf ? conf->acFail : NA;
    uint32_t voltage = conf ? conf->outputVoltage : NA;
    uint32_t frequency = conf ? conf->frequency : NA;
    uint32_t sensitivity = conf ? conf->inputSensitivity : NA;
    uint32_t sync = conf ? conf->frequencySync : NA;

    // The function set of key when it exists and can be read, freshly read.
    auto readFS = [this](const char *key) -> CFunctionSet * {
        CFunctionSet *fs = GetFS(key);
        if (!fs || !fs->IsReadable())
            return nullptr;
        fs->ReadUPS();
        return fs;
    };

    if (onBattery == NA) {
        if (CFunctionSet *fs = readFS("UPS_STATUS_ACFAIL"))
            onBattery = fs->GetValueString() == "1" ? 1 : 0;
    }
    // An output frequency of 0 tells nothing about the nominal one, so the input frequency is
    // tried next.
    if (frequency == NA || frequency == 0) {
        if (CFunctionSet *fs = readFS("UPS_STATUS_OUTPUT_FREQUENCY"))
            frequency = CLibUtils::toDWORD(fs->GetValueString().c_str(), true, NA);
        if (frequency == NA || frequency == 0) {
            if (CFunctionSet *fs = readFS("UPS_STATUS_INPUT_FREQUENCY"))
                frequency = CLibUtils::toDWORD(fs->GetValueString().c_str(), true, NA);
        }
    }
    // Values are in tenths of a hertz: 549 snaps to 500 and 550 to 600, so that a measurement can
    // equal the nominal value of a row.
    if (frequency != 0 && frequency != NA)
        frequency = frequency < 550 ? 500 : 600;
    if (sync == NA) {
        CFunctionSet *fs = readFS("FREQUENCY_SYNC");
        sync = fs ? CLibUtils::toDWORD(fs->GetValueString().c_str(), false, 0) : 0;
    }
    if (sensitivity == NA) {
        CFunctionSet *fs = readFS("INPUT_SENSITIVITY");
        sensitivity = fs ? CLibUtils::toDWORD(fs->GetValueString().c_str(), false, 1) : 1;
    }
    if (voltage == NA) {
        CFunctionSet *fs = GetFS("OUTPUT_VOLTAGE");
        if (fs && fs->IsReadable()) {
            // The setting is read only when no text is held yet; the measured output voltage below
            // is the fallback.
            if (fs->GetValueString().empty())
                fs->ReadUPS();
            voltage = CLibUtils::toDWORD(fs->GetValueString().c_str(), true, NA);
        }
        if (voltage == NA) {
            if (CFunctionSet *status = readFS("UPS_STATUS_OUTPUT_VOLTAGE")) {
                voltage = CLibUtils::toDWORD(status->GetValueString().c_str(), true, NA);
                if (voltage != NA) {
                    // Rounds a measurement to a nominal value: 483 becomes 480 and 1013 becomes
                    // 1000. Anything from 2025 to 2124 rounds to 2050 or 2100 and so ends up as
                    // 2080.
                    voltage = voltage < 801 ? (voltage + 5) / 10 * 10 : (voltage + 25) / 50 * 50;
                    if (voltage == 2050 || voltage == 2100)
                        voltage = 2080;
                }
            }
        }
    }

    range->inputSensitivityMode = sensitivity;
    range->inputVoltage = voltage;
    // Only the reported input voltage changes; the row search below still uses 1000.
    if (!m_voltageRows.empty() && m_voltageRows.front()->pattern == m_fullNameModel &&
        voltage == 1000)
        range->inputVoltage = 2000;

    for (const _VRANGE_TABLE *row : m_voltageRows) {
        if (!keyMatches(row->sensitivity, sensitivity) || !keyMatches(row->nominalOutput, voltage))
            continue;
        range->inputVoltageLowError = row->inputLowError;
        range->inputVoltageLowWarning = row->inputLowWarning;
        range->inputVoltageHighWarning = row->inputHighWarning;
        range->inputVoltageHighError = row->inputHighError;
        range->outputVoltageLow = row->outputLow;
        range->outputVoltage = row->nominalOutput;
        range->outputVoltageHigh = row->outputHigh;
        // On battery the window is the nominal voltage and the battery tolerances; a
        // wildcard nominal voltage gives no window rather than one around 0x7FFFFFFF.
        if (onBattery != 0) {
            if (row->nominalOutput == NA) {
                range->outputVoltageLow = NA;
                range->outputVoltageHigh = NA;
            } else {
                // Tolerances are in thousandths: nominal 1000 with a lower tolerance of 80 gives
                // 1000 * 920 / 1000 = 920. The cast drops any fraction.
                const double nominal = row->nominalOutput;
                range->outputVoltageLow =
                    static_cast<uint32_t>(nominal * (1000.0 - row->batteryLowerTolerance) / 1000.0);
                range->outputVoltageHigh =
                    static_cast<uint32_t>(nominal * (1000.0 + row->batteryUpperTolerance) / 1000.0);
            }
        }
        break;
    }

    range->frequencySyncMode = sync;
    range->acFail = onBattery;

    // Joins both modes in one key: sync 1 on battery is 1 * 16 + 1 = 17, sync 2 on mains is 32.
    const uint32_t frequencyKey = sync * 16 + onBattery;
    for (const _FRANGE_TABLE *row : m_frequencyRows) {
        if (!keyMatches(row->key, frequencyKey) || !keyMatches(row->nominalOutput, frequency))
            continue;
        range->inputFrequencyLow = row->inputLow;
        range->inputFrequency = row->inputNominal;
        range->inputFrequencyHigh = row->inputHigh;
        range->outputFrequencyLow = row->outputLow;
        range->outputFrequency = row->nominalOutput;
        range->outputFrequencyHigh = row->outputHigh;
        range->loadWarning = row->loadWarning;
        range->loadCritical = row->loadCritical;
        break;
    }

    if (!m_batteryRows.empty()) {
        // The battery limits do not depend on the modes, so the first row that fits the name is
        // used.
        const _RANGE_TABLE *row = m_batteryRows.front();
        range->batteryLowLevel = row->batteryLowLevel;
        range->internalTemperatureHigh = row->internalTemperatureHigh;
        range->batteryVoltageLow = row->batteryVoltageLow;
        range->batteryVoltage = row->batteryVoltage;
        range->batteryVoltageHigh = row->batteryVoltageHigh;
        range->batteryTemperatureHigh = row->batteryTemperatureHigh;
    }
}

} // namespace kups
