/*
 * Caches the last UPS readings in the agent's own form. The status, range and extra setters each
 * convert a whole library record into a fresh local struct and then assign it, so no field is left
 * over from the reading before; the getters hand out copies. Attributes and value texts sit in two
 * maps under the same keys and meet in getProp, which needs a delay key's attribute to convert its
 * text. Nothing here locks, so calls must stay on one thread.
 */
#include "UpsData.h"

#include "UPSDataConverter.h"

#include <cstring>

namespace {
// A measurement as the cache keeps it: the library's marker becomes
// INVALID_VALUE, anything else is zero-extended.
uint64_t unsignedValue(uint32_t raw)
{
    return raw == UT_NOT_AVAILABLE ? UpsData::INVALID_VALUE : raw;
}

// Temperatures arrive as the 32-bit pattern of a signed number.
int64_t signedValue(uint32_t raw)
{
    // Tested before the sign is restored: widened like a reading, the marker would pass for a
    // temperature of 2147483647. As 4294967295 it lies above everything a signed 32-bit number can
    // hold, so no reading collides with it.
    if (raw == UT_NOT_AVAILABLE)
        return static_cast<int64_t>(UpsData::INVALID_VALUE);
    // Going through 32 bits makes the widening copy the sign: 0xFFFFFFFB becomes -5, not
    // 4294967291.
    return static_cast<int32_t>(raw);
}

// A library record (all 32-bit words) with every word marked as not reported.
template <typename Record> Record allNotAvailable()
{
    // With a size that is no multiple of four, the word count would round down and the memcpy
    // below would read past the array.
    static_assert(sizeof(Record) % sizeof(uint32_t) == 0, "a record of 32-bit words");
    uint32_t words[sizeof(Record) / sizeof(uint32_t)];
    for (uint32_t &word : words)
        word = UT_NOT_AVAILABLE;
    Record record;
    std::memcpy(&record, words, sizeof record);
    return record;
}

// The zero flag makes an unknown key neither readable nor writable, and the zeroed value array
// reads as an empty text.
UPS_ATTRIBUTE emptyAttribute()
{
    UPS_ATTRIBUTE attribute;
    std::memset(&attribute, 0, sizeof attribute);
    return attribute;
}
} // namespace

UpsData::UpsData()
{
    // The structs' own defaults are 0, which would read as a measured zero instead of a value not
    // reported.
    clear();
}

void UpsData::clear()
{
    // The blank records go through the ordinary setters, so the marker turns into INVALID_VALUE
    // just as it does for a real reading.
    UPS_STATUS_SET status = allNotAvailable<UPS_STATUS_SET>();
    // setStatus copies these three unconverted; left marked, they would hold 2147483647 and be
    // taken for a time and status codes.
    status.time = 0;
    status.upsStatus = 0;
    status.batteryStatus = 0;
    setStatus(status);
    setStatusRange(allNotAvailable<UPS_STATUS_RANGE_SET>());
    UPS_EXTRA_STATUS_SET extra = allNotAvailable<UPS_EXTRA_STATUS_SET>();
    extra.time = 0;
    setExtraStatus(extra);

    m_abnormalStatus = UpsAbnormalData();
    m_attbMap.clear();
    m_propMap.clear();
}

UpsStatusData UpsData::getStatus() const
{
    return m_status;
}

void UpsData::setStatus(const UPS_STATUS_SET &status)
{
    UpsStatusData data;
    data.time = status.time;
    data.upsStatus = status.upsStatus;
    data.batteryStatus = status.batteryStatus;
    data.inputVoltage = unsignedValue(status.inputVoltage);
    data.outputVoltage = unsignedValue(status.outputVoltage);
    data.inputFrequency = unsignedValue(status.inputFrequency);
    data.outputFrequency = unsignedValue(status.outputFrequency);
    data.load = unsignedValue(status.load);
    data.batteryLevel = unsignedValue(status.batteryLevel);
    data.internalTemperature = signedValue(status.internalTemperature);
    data.batteryVoltage = unsignedValue(status.batteryVoltage);
    data.batteryTemperature = signedValue(status.batteryTemperature);
    data.remainingTime = unsignedValue(status.remainingTime);
    m_status = data;
}

UpsStatusRangeData UpsData::getStatusRange() const
{
    return m_statusRange;
}

void UpsData::setStatusRange(const UPS_STATUS_RANGE_SET &range)
{
    UpsStatusRangeData data;
    data.inputVoltageLowError = unsignedValue(range.inputVoltageLowError);
    data.inputVoltageLowWarning = unsignedValue(range.inputVoltageLowWarning);
    // The library's field without a suffix is the nominal value; the same holds for the other
    // nominal fields below.
    data.inputVoltageNominal = unsignedValue(range.inputVoltage);
    data.inputVoltageHighWarning = unsignedValue(range.inputVoltageHighWarning);
    data.inputVoltageHighError = unsignedValue(range.inputVoltageHighError);
    data.outputVoltageLow = unsignedValue(range.outputVoltageLow);
    data.outputVoltageNominal = unsignedValue(range.outputVoltage);
    data.outputVoltageHigh = unsignedValue(range.outputVoltageHigh);
    data.inputFrequencyLow = unsignedValue(range.inputFrequencyLow);
    data.inputFrequencyNominal = unsignedValue(range.inputFrequency);
    data.inputFrequencyHigh = unsignedValue(range.inputFrequencyHigh);
    data.outputFrequencyLow = unsignedValue(range.outputFrequencyLow);
    data.outputFrequencyNominal = unsignedValue(range.outputFrequency);
    data.outputFrequencyHigh = unsignedValue(range.outputFrequencyHigh);
    data.loadWarning = unsignedValue(range.loadWarning);
    data.loadCritical = unsignedValue(range.loadCritical);
    data.batteryLowLevel = unsignedValue(range.batteryLowLevel);
    data.internalTemperatureHigh = signedValue(range.internalTemperatureHigh);
    data.batteryVoltageLow = unsignedValue(range.batteryVoltageLow);
    data.batteryVoltageNominal = unsignedValue(range.batteryVoltage);
    data.batteryVoltageHigh = unsignedValue(range.batteryVoltageHigh);
    data.batteryTemperatureHigh = signedValue(range.batteryTemperatureHigh);
    m_statusRange = data;
}

UpsExtraStatusData UpsData::getExtraStatus() const
{
    return m_extraStatus;
}

void UpsData::setExtraStatus(const UPS_EXTRA_STATUS_SET &extra)
{
    UpsExtraStatusData data;
    data.time = extra.time;
    // Kept apart from the battery temperature and voltage of the status reading; neither setter
    // updates the other's copy.
    data.batteryTemperature = signedValue(extra.batteryTemperature);
    data.circuitTemperature = signedValue(extra.circuitTemperature);
    data.batteryVoltage = unsignedValue(extra.batteryVoltage);
    data.loadAWatt = unsignedValue(extra.loadAWatt);
    data.loadAVA = unsignedValue(extra.loadAVA);
    data.loadBWatt = unsignedValue(extra.loadBWatt);
    data.loadBVA = unsignedValue(extra.loadBVA);
    data.loadCWatt = unsignedValue(extra.loadCWatt);
    data.loadCVA = unsignedValue(extra.loadCVA);
    data.loadTotalWatt = unsignedValue(extra.loadTotalWatt);
    data.loadTotalVA = unsignedValue(extra.loadTotalVA);
    m_extraStatus = data;
}

UpsAbnormalData UpsData::getAbnormalStatus() const
{
    return m_abnormalStatus;
}

void UpsData::setAbnormalStatus(const UPS_ABNORMAL_STATUS_SET &abnormal)
{
    // These words are kept as delivered, so INVALID_VALUE has no meaning in them.
    m_abnormalStatus.time = abnormal.time;
    m_abnormalStatus.flags = abnormal.flag;
    m_abnormalStatus.code = abnormal.code;
}

void UpsData::setAbnormalFlag(uint64_t flags)
{
    // Time and code stay as they were. Higher bits are dropped: 0x100000001 is stored as 1.
    m_abnormalStatus.flags = static_cast<uint32_t>(flags);
}

UPS_ATTRIBUTE UpsData::getAttb(const std::string &key) const
{
    // A lookup with find, unlike operator[], adds no entry for an unknown key and works on a const
    // map.
    const auto found = m_attbMap.find(key);
    return found == m_attbMap.end() ? emptyAttribute() : found->second;
}

void UpsData::setAttb(const std::string &key, const UPS_ATTRIBUTE &attribute)
{
    UPS_ATTRIBUTE stored = attribute;
    // The library's text is zero-ended, but a record filled by other code
    // must not make later reads run past the array.
    stored.value[sizeof stored.value - 1] = '\0';
    m_attbMap[key] = stored;
}

bool UpsData::isWritablePropatty(const std::string &key) const
{
    // Bit 0 grants writing and bit 1 reading, so a flag of 3 allows both.
    return (getAttb(key).flag & 0x1) != 0;
}

bool UpsData::isReadablePropatty(const std::string &key) const
{
    return (getAttb(key).flag & 0x2) != 0;
}

std::vector<std::string> UpsData::getAttbSetList(const std::string &key) const
{
    const UPS_ATTRIBUTE attribute = getAttb(key);
    // A value of "0:Off,1:On" ends up as "0" and "1". A piece without a colon is kept whole, and
    // an empty value gives no codes.
    std::vector<std::string> codes = split(attribute.value, ',');
    for (std::string &code : codes) {
        const size_t colon = code.find(':');
        if (colon != std::string::npos)
            code.erase(colon);
    }
    return codes;
}

std::vector<std::string> UpsData::split(const std::string &text, char separator)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : text) {
        if (c == separator) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece has no separator after it to push it. So "a,,b" gives three pieces with an
    // empty one in the middle, "a," gives one, and an empty text gives none.
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

bool UpsData::isDelayKey(const std::string &key)
{
    return key == "ON_A_DELAY" || key == "ON_B_DELAY" || key == "ON_C_DELAY" ||
           key == "OFF_A_DELAY" || key == "OFF_B_DELAY" || key == "OFF_C_DELAY";
}

std::string UpsData::getProp(const std::string &key) const
{
    const auto found = m_propMap.find(key);
    const std::string value = found == m_propMap.end() ? std::string() : found->second;
    // The map keeps the text as setProp received it; the conversion is done on each read with the
    // attribute held at that moment, so a later setAttb can change the result.
    if (isDelayKey(key))
        return UPSDataConverter::instance()->convUPSTypeMinToSec(getAttb(key), value);
    return value;
}

bool UpsData::setProp(const std::string &key, const std::string &value)
{
    const auto found = m_propMap.find(key);
    // Worked out before the assignment below, which would overwrite the text that found points to.
    // It compares stored texts, not the seconds getProp returns, and a key's first value counts as
    // a change even when empty.
    const bool changed = found == m_propMap.end() || found->second != value;
    m_propMap[key] = value;
    return changed;
}
