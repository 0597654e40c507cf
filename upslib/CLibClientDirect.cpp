/*
 * Answers the library's calls for one UPS by way of a model and its function sets. SetConnection
 * supplies the connection, which this object owns from then on, builds the model for it and starts
 * the engine. Single values mostly come through getFSValue, which turns transport exceptions into
 * UPSLibException by HandleCommError; control orders end in writeControl. m_lock keeps the status
 * reads and the set-then-write pairs of different threads apart. GetUPSStatus and
 * GetUPSAbnormalStatus report UT_ERR_IO inside their records instead of throwing it.
 */
#include "CLibClientDirect.h"

#include "BufferCopy.h"
#include "CFunctionSet.h"
#include "CLibUtils.h"
#include "CUPSModel.h"
#include "CUPSModelFactory.h"
#include "IUPSConnection.h"
#include "LibRuntime.h"
#include "TransportCodes.h"
#include "UPSConnectionException.h"
#include "UPSLibException.h"

#include <cstdio>
#include <cstring>

namespace kups {

namespace {
struct StatusKey
{
    const char *key;
    unsigned int value;
};

// The order is the priority, since toUPSStatus stops at the first key that reads "1": a test
// during an AC failure is reported as UPS_STATUS_BACKUP.
const StatusKey upsStatusKeys[] = {{"UPS_STATUS_SHUTDOWN", UPS_STATUS_WAITING_SHUTDOWN},
                                   {"UPS_STATUS_SWSHUTDOWN", UPS_STATUS_SHUTDOWN},
                                   {"UPS_STATUS_ACFAIL", UPS_STATUS_BACKUP},
                                   {"UPS_STATUS_TESTING", UPS_STATUS_TESTING},
                                   {"UPS_STATUS_TESTFAIL", UPS_STATUS_TEST_FAIL}};

// Also in order of priority, so a low battery hides a weak one; both weak keys give the same
// status.
const StatusKey battStatusKeys[] = {{"UPS_STATUS_BATTLOST", BATTERY_STATUS_DISCONNECTED},
                                    {"UPS_STATUS_BATTLOW", BATTERY_STATUS_LOW},
                                    {"UPS_STATUS_BATTWEAK_FT", BATTERY_STATUS_WEAK},
                                    {"UPS_STATUS_BATTWEAK_LT", BATTERY_STATUS_WEAK},
                                    {"UPS_STATUS_TESTING", BATTERY_STATUS_TESTING}};

// BATTWEAK_FT and BATTWEAK_LT share bit 0x10, so the word does not tell which of them was set. 0x1
// is left free for kCommErrorBit and the top bit for kAbnormalCodeBit.
const StatusKey abnormalBits[] = {{"UPS_STATUS_ACFAIL", 0x2},
                                  {"UPS_STATUS_BATTLOW", 0x4},
                                  {"UPS_STATUS_BYPASS", 0x8},
                                  {"UPS_STATUS_BATTWEAK_FT", 0x10},
                                  {"UPS_STATUS_BATTWEAK_LT", 0x10},
                                  {"UPS_STATUS_BATTLOST", 0x20},
                                  {"UPS_STATUS_OVERLOAD", 0x40},
                                  {"UPS_STATUS_BOOST", 0x80},
                                  {"UPS_STATUS_BUCK", 0x100},
                                  {"UPS_STATUS_OUTPUT_OVER_V", 0x200},
                                  {"UPS_STATUS_DCBUS_FAIL", 0x400},
                                  {"UPS_STATUS_OVERLOAD_TIMEOUT", 0x800},
                                  {"UPS_STATUS_OUTPUT_SHORT", 0x1000},
                                  {"UPS_STATUS_BATT_OVER_CHARGE", 0x2000},
                                  {"UPS_STATUS_BATT_UNDER_CHARGE", 0x4000},
                                  {"UPS_STATUS_OVER_TEMPERATURE", 0x8000},
                                  {"UPS_STATUS_FAN_FAIL", 0x10000},
                                  {"UPS_STATUS_TRANSFORMER_FAIL", 0x20000},
                                  {"UPS_STATUS_OUTPUT_LOW_V", 0x40000},
                                  {"UPS_STATUS_QX40M_CONFLICT", 0x80000},
                                  {"UPS_STATUS_BATTWEAK_LC", 0x100000}};

const unsigned int kCommErrorBit = 0x1;
const unsigned int kAbnormalCodeBit = 0x80000000u;
// AC fail, battery low, weak and lost do not by themselves make the UPS abnormal.
const unsigned int kBatteryBits = 0x36;
const unsigned int kBatteryLifeLimit = 23016;
// A raw command may have at most 15 characters, as the limit itself is refused.
const size_t kRawCommandLimit = 16;

// Indexed by the numeric UPS_SHUTDOWN_TYPE, so the order must follow that enum.
const char *const shutdownKeys[] = {
    "SHUTDOWN_CANCEL", "SHUTDOWN",          "SHUTDOWN_ONEFAIL_REBOOT", "SHUTDOWN_NOT_REBOOT",
    "SHUTDOWN_REBOOT", "SHUTDOWN_OUTLET_B", "SHUTDOWN_OUTLET_C"};
} // namespace

// Does not return: each path throws. The catch blocks that call it rely on this, or they would go
// on with a value that was not read. Codes other than the ones tested become UT_ERR_IO, which the
// status functions treat as a lost connection.
void HandleCommError(unsigned int code)
{
    if (code == static_cast<unsigned int>(GATE_READ_FAILED) || code == 11)
        throw UPSLibException(UT_ERR_READ_FAILED);
    if (code == static_cast<unsigned int>(GATE_COMMAND_REFUSED))
        throw UPSLibException(UT_ERR_NOT_CONNECTED);
    throw UPSLibException(UT_ERR_IO);
}

std::string getFSValue(CFunctionSet *fs)
{
    if (!fs)
        throw UPSLibException(UT_ERR_PARAMETER);
    try {
        // A set that cannot be read gives the text it already holds, without a read from the UPS.
        if (fs->IsReadable())
            fs->ReadUPS();
    } catch (const UPSConnectionException &e) {
        HandleCommError(static_cast<unsigned int>(e.code));
    }
    return fs->GetValueString();
}

uint32_t toFSValue(CFunctionSet *fs, bool tenths, uint32_t fallback)
{
    const std::string text = getFSValue(fs);
    // An empty text or the placeholder "--.-" carries no number.
    if (text.empty() || text == "--.-")
        return fallback;
    return CLibUtils::toDWORD(text.c_str(), tenths, fallback);
}

bool IsFSValue(CFunctionSet *fs)
{
    return getFSValue(fs) == "1";
}

CLibClientDirect::CLibClientDirect()
    : m_model(CUPSModelFactory::thisInstance.createUPSModel(nullptr))
{
}

CLibClientDirect::~CLibClientDirect()
{
    if (m_model) {
        m_model->StopEngine();
        delete m_model;
    }
    delete m_connection;
}

void CLibClientDirect::SetConnection(IUPSConnection *connection)
{
    // The old model goes before the new one is made, and its engine is stopped while the
    // connection it was built on still exists.
    if (m_model) {
        if (m_connection) {
            m_model->StopEngine();
            delete m_connection;
            m_connection = nullptr;
        }
        delete m_model;
        m_model = nullptr;
    }
    // Stored before the model is built, so the connection has an owner even when that step throws.
    m_connection = connection;
    try {
        m_model = CUPSModelFactory::thisInstance.createUPSModel(connection);
        if (!m_model)
            throw UPSLibException(UT_ERR_IO);
        m_model->StartEngine();
    } catch (const UPSConnectionException &e) {
        HandleCommError(static_cast<unsigned int>(e.code));
    }
}

bool CLibClientDirect::isConnected()
{
    return m_connection && m_connection->IsOpen();
}

void CLibClientDirect::requireConnected()
{
    if (!isConnected())
        throw UPSLibException(UT_ERR_NOT_CONNECTED);
}

CFunctionSet *CLibClientDirect::requireFS(const char *key)
{
    // A null key is looked up as "", and a key the model lacks is a parameter error.
    CFunctionSet *fs = m_model ? m_model->GetFS(key ? key : "") : nullptr;
    if (!fs)
        throw UPSLibException(UT_ERR_PARAMETER);
    return fs;
}

void CLibClientDirect::GetConnectionType(void *, char *buffer, unsigned long *size)
{
    requireConnected();
    copyToBuffer(m_connection->GetUPSType(), buffer, size);
}

void CLibClientDirect::SendRawCmd(const char *command, char *buffer, unsigned long *size, bool)
{
    requireConnected();
    if (std::strlen(command) >= kRawCommandLimit)
        throw UPSLibException(UT_ERR_PARAMETER);
    std::string reply;
    try {
        if (!m_model->writeCache(command, reply, true))
            throw UPSLibException(UT_ERR_IO);
    } catch (const UPSConnectionException &e) {
        HandleCommError(static_cast<unsigned int>(e.code));
    }
    copyToBuffer(reply, buffer, size);
}

unsigned int CLibClientDirect::toUPSStatus()
{
    // A key missing from the model raises UT_ERR_PARAMETER in getFSValue, so the model must supply
    // each key up to the first that is set.
    for (const StatusKey &entry : upsStatusKeys) {
        if (IsFSValue(m_model->GetFS(entry.key)))
            return entry.value;
    }
    return UPS_STATUS_NORMAL;
}

unsigned int CLibClientDirect::toBattStatus()
{
    for (const StatusKey &entry : battStatusKeys) {
        if (IsFSValue(m_model->GetFS(entry.key)))
            return entry.value;
    }
    return BATTERY_STATUS_NORMAL;
}

unsigned int CLibClientDirect::makeAbnormalStatus()
{
    unsigned int word = 0;
    // A failure here ends the whole word: UT_ERR_IO gives just the communication bit, another
    // error gives 0.
    try {
        if (toFSValue(m_model->GetFS("ABNORMAL_STATUS"), false, 0) != 0)
            word = kAbnormalCodeBit;
    } catch (const UPSLibException &e) {
        return e.code == UT_ERR_IO ? kCommErrorBit : 0;
    }
    for (const StatusKey &entry : abnormalBits) {
        try {
            if (IsFSValue(m_model->GetFS(entry.key)))
                word |= entry.value;
        } catch (const UPSLibException &e) {
            // Bits found before the connection failed are kept. Other errors, such as a key the
            // model lacks, just skip the entry.
            if (e.code == UT_ERR_IO)
                return word | kCommErrorBit;
        }
    }
    return word;
}

void CLibClientDirect::GetUPSStatus(UPS_STATUS_SET *status)
{
    status->time = m_model ? m_model->GetStatusUpdateTime() : 0;
    // Set before any read, so that an early return or an exception leaves a record with defined
    // values.
    status->upsStatus = UPS_STATUS_CONNECTION_ERROR;
    status->batteryStatus = BATTERY_STATUS_NORMAL;
    uint32_t *measurements[] = {
        &status->inputVoltage,        &status->outputVoltage,  &status->inputFrequency,
        &status->outputFrequency,     &status->load,           &status->batteryLevel,
        &status->internalTemperature, &status->batteryVoltage, &status->batteryTemperature,
        &status->remainingTime};
    for (uint32_t *field : measurements)
        *field = UT_NOT_AVAILABLE;
    if (!m_model)
        return;
    try {
        std::lock_guard<std::mutex> lock(m_lock);
        status->upsStatus = toUPSStatus();
        status->batteryStatus = toBattStatus();
        struct Measurement
        {
            uint32_t *field;
            const char *key;
            bool tenths;
        };
        const Measurement reads[] = {
            {&status->inputVoltage, "UPS_STATUS_INPUT_VOLTAGE", true},
            {&status->inputFrequency, "UPS_STATUS_INPUT_FREQUENCY", true},
            {&status->outputFrequency, "UPS_STATUS_OUTPUT_FREQUENCY", true},
            {&status->outputVoltage, "UPS_STATUS_OUTPUT_VOLTAGE", true},
            {&status->load, "UPS_STATUS_LOAD", false},
            {&status->batteryLevel, "UPS_STATUS_BATTERY_LEVEL", false},
            {&status->internalTemperature, "UPS_STATUS_INTERNAL_TEM", true},
            {&status->batteryVoltage, "UPS_STATUS_BATTERY_VOLTAGE", true},
            {&status->batteryTemperature, "UPS_STATUS_BATTERY_TEM", true},
            {&status->remainingTime, "UPS_STATUS_RUNTIME_REMAIN", false}};
        for (const Measurement &m : reads)
            *m.field = toFSValue(m_model->GetFS(m.key), m.tenths, UT_NOT_AVAILABLE);

        const unsigned int abnormal = makeAbnormalStatus();
        // Zero means the output is off; a voltage that could not be determined is UT_NOT_AVAILABLE
        // and does not count as zero.
        if (status->outputVoltage == 0)
            status->upsStatus = status->upsStatus == UPS_STATUS_WAITING_SHUTDOWN
                                    ? UPS_STATUS_WAITING_REBOOT
                                    : UPS_STATUS_STANDBY;
        // An AC failure with overload gives 0x42, of which 0x40 remains after the mask and marks
        // the UPS abnormal; an AC failure with low battery, 0x06, leaves nothing. The comparison
        // relies on the numeric order of the status values.
        if ((abnormal & ~kBatteryBits) != 0 && status->upsStatus <= UPS_STATUS_BACKUP)
            status->upsStatus = UPS_STATUS_ABNORMAL;

        bool overLife = false;
        // A status numerically above BATTERY_STATUS_OVERLIFE is kept, and the counter is read only
        // when its active flag reads "1".
        if (status->batteryStatus <= BATTERY_STATUS_OVERLIFE) {
            CFunctionSet *active = m_model->GetFS("BATTERY_LIFE_COUNTER_ACTIVE");
            if (active && active->IsAvailable() && IsFSValue(active) &&
                toFSValue(m_model->GetFS("BATTERY_LIFE_COUNTER"), false, UT_NOT_AVAILABLE) >=
                    kBatteryLifeLimit) {
                status->batteryStatus = BATTERY_STATUS_OVERLIFE;
                overLife = true;
            }
        }
        // Bit 0x2 is the AC failure, which decides between discharging and charging. At level 100,
        // or with no level known, the status stays normal.
        if (!overLife && status->batteryStatus == BATTERY_STATUS_NORMAL &&
            status->batteryLevel <= 99)
            status->batteryStatus =
                (abnormal & 0x2) ? BATTERY_STATUS_DISCHARGING : BATTERY_STATUS_CHARGING;
        // 0x6000 joins the over-charge and under-charge bits; they are tested last, so that they
        // can replace the status chosen above.
        if ((abnormal & 0x6000) != 0 && status->batteryStatus <= BATTERY_STATUS_WEAK)
            status->batteryStatus = BATTERY_STATUS_ABNORMAL;
    } catch (const UPSLibException &e) {
        if (e.code != UT_ERR_IO)
            throw;
        // Measurements taken before the failure stay in the record.
        status->upsStatus = UPS_STATUS_CONNECTION_ERROR;
    }
    if (!isConnected())
        status->upsStatus = UPS_STATUS_CONNECTION_ERROR;
}

void CLibClientDirect::GetUPSStatusRange(UPS_STATUS_RANGE_SET *range,
                                         const UPS_STATUS_RANGE_CONF *conf)
{
    std::lock_guard<std::mutex> lock(m_lock);
    try {
        m_model->GetUPSStatusRange(range, conf);
    } catch (const UPSConnectionException &e) {
        HandleCommError(static_cast<unsigned int>(e.code));
    }
}

void CLibClientDirect::GetUPSExtraStatus(UPS_EXTRA_STATUS_SET *status)
{
    status->time = static_cast<uint32_t>(GetTickCount());
    uint32_t *words[] = {&status->batteryTemperature,
                         &status->circuitTemperature,
                         &status->batteryVoltage,
                         &status->loadAWatt,
                         &status->loadAVA,
                         &status->loadBWatt,
                         &status->loadBVA,
                         &status->loadCWatt,
                         &status->loadCVA,
                         &status->loadTotalWatt,
                         &status->loadTotalVA};
    // Comes before requireConnected, so the fields are defined even when that throws.
    for (uint32_t *word : words)
        *word = UT_NOT_AVAILABLE;
    requireConnected();

    std::lock_guard<std::mutex> lock(m_lock);
    status->batteryTemperature =
        toFSValue(m_model->GetFS("BATTERY_TEMPERATURE"), true, UT_NOT_AVAILABLE);
    status->circuitTemperature =
        toFSValue(m_model->GetFS("CIRCUIT_TEMPERATURE"), true, UT_NOT_AVAILABLE);
    status->batteryVoltage = toFSValue(m_model->GetFS("BATTERY_VOLTAGE"), true, UT_NOT_AVAILABLE);
    const std::string load = getFSValue(m_model->GetFS("LOAD"));
    if (load.size() < 2)
        return;
    int values[8];
    for (int &v : values)
        v = static_cast<int>(UT_NOT_AVAILABLE);
    // Tested first because the long form also contains "T:". A text starting "A:0100W/0120VA"
    // gives values[0] = 100 and values[1] = 120. sscanf stops at the first part that does not fit,
    // which leaves the remaining entries not available.
    if (load.find("A:") != std::string::npos) {
        std::sscanf(load.c_str(), "A:%04dW/%04dVA,B:%04dW/%04dVA,C:%04dW/%04dVA,T:%04dW/%04dVA",
                    &values[0], &values[1], &values[2], &values[3], &values[4], &values[5],
                    &values[6], &values[7]);
        // From words[3] on, the load fields stand in the order of the values, watt before VA; a
        // change to one list needs the same change in the other.
        for (int i = 0; i < 8; ++i)
            *words[3 + i] = static_cast<uint32_t>(values[i]);
    } else if (load.find("T:") != std::string::npos) {
        std::sscanf(load.c_str(), "T:%04dW/%04dVA", &values[6], &values[7]);
        status->loadTotalWatt = static_cast<uint32_t>(values[6]);
        status->loadTotalVA = static_cast<uint32_t>(values[7]);
    }
}

void CLibClientDirect::GetUPSAbnormalStatus(UPS_ABNORMAL_STATUS_SET *status)
{
    status->time = static_cast<uint32_t>(GetTickCount());
    status->flag = kCommErrorBit;
    status->code = 0;
    try {
        std::lock_guard<std::mutex> lock(m_lock);
        status->flag = makeAbnormalStatus();
        // makeAbnormalStatus catches UPSLibException itself, whereas this second read can throw
        // it; on UT_ERR_IO the handler then replaces the flag by the communication bit alone.
        status->code = toFSValue(m_model->GetFS("ABNORMAL_STATUS"), false, 0);
    } catch (const UPSLibException &e) {
        if (e.code != UT_ERR_IO)
            throw;
        status->flag = kCommErrorBit;
    }
    if (!isConnected())
        status->flag |= kCommErrorBit;
}

void CLibClientDirect::GetAttribute(const char *key, UPS_ATTRIBUTE *attribute)
{
    requireConnected();
    requireFS(key)->GetAttribute(attribute);
}

void CLibClientDirect::GetProperty(const char *key, char *buffer, unsigned long *size)
{
    requireConnected();
    CFunctionSet *fs = requireFS(key);
    std::string text;
    {
        // The text is copied out under the lock, because another thread may change the held value
        // before copyToBuffer runs.
        std::lock_guard<std::mutex> lock(m_lock);
        try {
            fs->ReadUPS();
        } catch (const UPSConnectionException &e) {
            HandleCommError(static_cast<unsigned int>(e.code));
        }
        text = fs->GetValueString();
    }
    copyToBuffer(text, buffer, size);
}

void CLibClientDirect::SetProperty(const char *key, const char *value)
{
    requireConnected();
    CFunctionSet *fs = requireFS(key);
    std::lock_guard<std::mutex> lock(m_lock);
    // Checked before the value is stored, so a refused text leaves the held one untouched.
    if (!fs->IsValid(value))
        throw UPSLibException(UT_ERR_PARAMETER);
    try {
        fs->SetValueString(value);
        fs->WriteUPS();
    } catch (const UPSConnectionException &e) {
        HandleCommError(static_cast<unsigned int>(e.code));
    }
}

std::string CLibClientDirect::delayText(unsigned int delay)
{
    // Seconds become tenths of a minute up to 54 and whole minutes above, both rounded up: 12
    // gives ".2", 54 gives ".9", 55 gives "01" and 1800 gives "30". At 55 the tenths would reach
    // 10, which no longer fits one digit.
    if (delay <= 54)
        return CLibUtils::formatString(".%u", (delay + 5) / 6);
    return CLibUtils::formatString("%02u", (delay + 59) / 60);
}

void CLibClientDirect::writeControl(const char *key, const std::string &value, bool checkPattern)
{
    CFunctionSet *fs = requireFS(key);
    if (checkPattern && !fs->IsValid(value.c_str()))
        throw UPSLibException(UT_ERR_PARAMETER);
    // An order the model cannot write would otherwise succeed without reaching the UPS.
    if (!fs->IsWritable() || !fs->writer())
        throw UPSLibException(UT_ERR_PARAMETER);
    std::lock_guard<std::mutex> lock(m_lock);
    try {
        fs->SetValueString(value);
        fs->WriteUPS();
    } catch (const UPSConnectionException &e) {
        HandleCommError(static_cast<unsigned int>(e.code));
    }
}

void CLibClientDirect::Shutdown(UPS_SHUTDOWN_TYPE type, unsigned int delay, unsigned int restart)
{
    requireConnected();
    // As unsigned, a negative type turns into a large number and fails the range check that guards
    // the index into shutdownKeys.
    const unsigned int kind = static_cast<unsigned int>(type);
    if (kind > UPS_SHUTDOWN_OUTLET_C)
        throw UPSLibException(UT_ERR_PARAMETER);
    if (kind != UPS_SHUTDOWN_CANCEL && (delay < 12 || delay > 1800))
        throw UPSLibException(UT_ERR_PARAMETER);
    std::string value = delayText(delay);
    if (kind == UPS_SHUTDOWN_SCHEDULED_REBOOT) {
        if (restart == 0)
            throw UPSLibException(UT_ERR_PARAMETER);
        // A delay of 60 with restart 90 gives "01R00090".
        value += CLibUtils::formatString("R%05u", restart);
    }
    writeControl(shutdownKeys[kind], value, true);
}

void CLibClientDirect::Test(UPS_TEST_TYPE type, const char *value)
{
    requireConnected();
    const char *key = nullptr;
    switch (static_cast<int>(type)) {
    case UPS_TEST_LED:
        key = "TEST_LED";
        break;
    case UPS_TEST_FUNCTION:
        key = "TEST_FUNCTION";
        break;
    case UPS_TEST_BUZZER:
        key = "TEST_BUZZER";
        break;
    default:
        throw UPSLibException(UT_ERR_PARAMETER);
    }
    // A null value becomes an empty text, which still has to fit the pattern.
    writeControl(key, value ? value : "", true);
}

void CLibClientDirect::ControlOutlet(CONTROL_OUTLET_TYPE type)
{
    requireConnected();
    const int kind = static_cast<int>(type);
    const char *key = nullptr;
    // 16 is the on flag and the rest names one outlet: 18 writes "1" to OUTLET_B_ONOFF, 2 writes
    // "0" to it, and 3 matches no case and is refused.
    switch (kind & ~16) {
    case 1:
        key = "OUTLET_A_ONOFF";
        break;
    case 2:
        key = "OUTLET_B_ONOFF";
        break;
    case 4:
        key = "OUTLET_C_ONOFF";
        break;
    default:
        break;
    }
    if (!key || (kind & ~0x17) != 0)
        throw UPSLibException(UT_ERR_PARAMETER);
    // The text can only be "1" or "0" here, so the pattern is not consulted.
    writeControl(key, (kind & 16) ? "1" : "0", false);
}

void CLibClientDirect::GetUPSInfoList(char *buffer, unsigned long *size)
{
    requireConnected();
    std::string text;
    // The table ends with a null pointer. Nothing is copied until each key has been read, so a
    // failed read leaves the buffer as it was.
    for (const char *const *key = InfoKeyTable; *key; ++key) {
        text += *key;
        text += "=";
        text += getFSValue(m_model->GetFS(*key));
        text += "\r\n";
    }
    copyToBuffer(text, buffer, size);
}

void CLibClientDirect::StartEngine()
{
    requireConnected();
    m_model->StartEngine();
}

void CLibClientDirect::StopEngine()
{
    // A closed connection raises UT_ERR_NOT_CONNECTED before the engine is touched; SetConnection
    // and the destructor call the model directly and so do not depend on an open connection.
    requireConnected();
    m_model->StopEngine();
}

} // namespace kups
