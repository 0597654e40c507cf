/*
 * Keeps the three groups of shutdown settings consistent between memory, the files and the reply
 * texts. Construction fills each group with defaults, then reads its file over them or creates the
 * file; the two parameter groups are also brought into range. Readers get copies, so a record
 * handed out does not follow later stores. A store checks the values, merges them into the group,
 * writes the file and then arms a rollback for a write that fails later.
 */
#include "ShutdownParam.h"

#include "EscapeSequence.h"
#include "ShutdownNumberText.h"
#include "ShutdownParamChanges.h"
#include "ShutdownParamRanges.h"

#include <QDebug>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {
using Group = ShutdownSettings::Group;

// The parameter fields of the reply, in order; the UPS index follows them.
struct ReplyField
{
    bool ups;
    const std::string *key;
};

const ReplyField *replyFields()
{
    static const ReplyField fields[] = {
        {true, &KEY_SELECT_UPS_OUTPUT_CONCENT},
        {false, &KEY_WAIT_TIME},
        {false, &KEY_SHUTDOWN_DELAY_TIME},
        {false, &KEY_WAIT_EXTERNAL_CMD_TIME},
        {false, &KEY_SHUTDOWN_EXE_TIME},
        {false, &KEY_OS_SHUTDOWN_MODE},
        {false, &KEY_VIRTUAL_SERVER_SHUTDOWN_MODE},
        {true, &KEY_UPS_AUTO_STOP},
        {false, &KEY_GUEST_OS_SHUTDOWN_MODE},
        {true, &KEY_EXTERNAL_DEVICE_WAIT_TIME_A},
        {true, &KEY_EXTERNAL_DEVICE_WAIT_TIME_B},
        {true, &KEY_EXTERNAL_DEVICE_WAIT_TIME_C},
    };
    return fields;
}
// Has to equal the number of rows above: paramReply() indexes the table by it, so a larger value
// reads past the end and a smaller one drops the last fields.
constexpr int REPLY_FIELD_COUNT = 12;

// A missing key yields an empty text, which keeps the field's place between the commas instead of
// shifting the later ones.
std::string valueOf(const Group &group, const std::string &key)
{
    const auto found = group.find(key);
    return found == group.end() ? std::string() : found->second;
}

// Outlet A as the shutdown will stop it, which is not always what is stored.
int effectiveOutletA(const Group &os, const Group &ups)
{
    // A temporary record is used because the timing getters store defaults into the record as they
    // read; os and ups stay untouched.
    return ShutdownParamData(os, ups).getEffectiveExternalDeviceWaitTimeA();
}

// Takes the UPS group by value, so that replacing outlet A's time changes neither the caller's map
// nor the settings.
std::string paramReply(const Group &os, Group ups)
{
    ups[KEY_EXTERNAL_DEVICE_WAIT_TIME_A] = convToString(effectiveOutletA(os, ups));
    std::string body;
    for (int i = 0; i < REPLY_FIELD_COUNT; ++i) {
        const ReplyField &field = replyFields()[i];
        body += valueOf(field.ups ? ups : os, *field.key);
        body += ',';
    }
    body += EscapeSequence::encode(valueOf(ups, KEY_UPS_INDEX));
    return "RES_GET_SHUTDOWN_PARAM{0}{" + body + "}";
}

std::string presetReply(int waitTime)
{
    const Group os = {
        {KEY_WAIT_TIME, std::to_string(waitTime)},
        {KEY_SHUTDOWN_DELAY_TIME, "0"},
        {KEY_WAIT_EXTERNAL_CMD_TIME, "0"},
        {KEY_SHUTDOWN_EXE_TIME, "180"},
        {KEY_OS_SHUTDOWN_MODE, "0"},
        {KEY_VIRTUAL_SERVER_SHUTDOWN_MODE, "0"},
        {KEY_GUEST_OS_SHUTDOWN_MODE, "0"},
    };
    // Outlet A's 0 does not reach the reply as it stands: paramReply() puts in the effective time,
    // which takes the 180 s of OS time above into account.
    const Group ups = {
        {KEY_SELECT_UPS_OUTPUT_CONCENT, "0"},   {KEY_UPS_AUTO_STOP, "1"},
        {KEY_EXTERNAL_DEVICE_WAIT_TIME_A, "0"}, {KEY_EXTERNAL_DEVICE_WAIT_TIME_B, "0"},
        {KEY_EXTERNAL_DEVICE_WAIT_TIME_C, "0"}, {KEY_UPS_INDEX, ""},
    };
    return paramReply(os, ups);
}

// Both bounds belong to the range, and text that convToInt() refuses counts as outside it. For the
// wait time, 0..36000, 36000 passes and 36001 does not.
bool inRange(const std::string &text, int minimum, int maximum)
{
    int value = 0;
    std::string error;
    return convToInt(text, value, error) && value >= minimum && value <= maximum;
}

// Every ranged key the record carries must hold a number in its range.
bool paramsInRange(const Group &values)
{
    for (const auto &entry : values) {
        const ShutdownParamRange *range = findShutdownParamRange(entry.first);
        if (range && !inRange(entry.second, range->minimum, range->maximum)) {
            qWarning("Shutdown parameter %s=%s refused: outside %d..%d", entry.first.c_str(),
                     entry.second.c_str(), range->minimum, range->maximum);
            return false;
        }
    }
    return true;
}

// Works on its own copy: a key in both maps takes the value from changes, a key in just one of
// them is kept. {a=1, b=2} merged with {b=3} gives {a=1, b=3}.
Group merged(Group group, const Group &changes)
{
    for (const auto &entry : changes)
        group[entry.first] = entry.second;
    return group;
}
} // namespace

ShutdownParam::ShutdownParam()
{
    init();
}

// Each group starts from its defaults because the file is read over them: a key the file lacks
// keeps its default. The OS group has to be loaded before the UPS group, since the outlet A report
// needs both.
void ShutdownParam::init()
{
    // A file that exists but cannot be read is left as it is; the defaults
    // stay in force for this run.
    m_settings.createDefaultShutdownOSParam();
    if (m_settings.isShutdownOSParamFileExists()) {
        m_settings.readShutdownOSParamFile();
        // The getter returns a copy, so the clamped group has to be set back. The file is not
        // rewritten here and keeps the number it held.
        Group os = m_settings.getShutdownOSParamData();
        clampLoadedParams(os, SHUTDOWN_OS_PARAM_FILE_NAME);
        m_settings.setShutdownOSParamData(os);
    } else {
        m_settings.writeShutdownOSParamFile();
    }

    m_settings.createDefaultShutdownUPSParam();
    if (m_settings.isShutdownUPSParamFileExists()) {
        m_settings.readShutdownUPSParamFile();
        Group ups = m_settings.getShutdownUPSParamData();
        clampLoadedParams(ups, SHUTDOWN_UPS_PARAM_FILE_NAME);
        m_settings.setShutdownUPSParamData(ups);
        reportStoredOutletA(m_settings.getShutdownOSParamData(), ups);
    } else {
        m_settings.writeShutdownUPSParamFile();
    }

    m_settings.createDefaultShutdownOption();
    if (m_settings.isShutdownOptionFileExists())
        m_settings.readShutdownOptionFile();
    else
        m_settings.writeShutdownOptionFile();
}

// Replaces out-of-range numbers by the nearest bound, in the group itself. The leading number
// decides: a wait time of 99999 becomes 36000, and so does 99999 followed by letters.
void ShutdownParam::clampLoadedParams(Group &group, const std::string &fileName)
{
    for (auto &entry : group) {
        const ShutdownParamRange *range = findShutdownParamRange(entry.first);
        if (!range)
            continue;
        // Text that holds no number stays as it is: the readers fall back to
        // their defaults.
        const char *begin = entry.second.c_str();
        char *end = nullptr;
        errno = 0;
        // A number too long for 64 bits comes back as the largest or smallest long long, which the
        // clamp then brings to the matching bound.
        const long long value = std::strtoll(begin, &end, 10);
        if (end == begin || (value >= range->minimum && value <= range->maximum))
            continue;
        // The type is given explicitly because the value and the bounds differ in type, and
        // std::clamp could not deduce a common one.
        const long long clamped = std::clamp<long long>(value, range->minimum, range->maximum);
        qWarning("%s: %s=%s is outside %d..%d, using %lld", fileName.c_str(), entry.first.c_str(),
                 entry.second.c_str(), range->minimum, range->maximum, clamped);
        entry.second = convToString(clamped);
    }
}

void ShutdownParam::reportStoredOutletA(const Group &os, const Group &ups)
{
    // The file keeps what was written; the log says what is done instead.
    const std::string stored = valueOf(ups, KEY_EXTERNAL_DEVICE_WAIT_TIME_A);
    const int effective = effectiveOutletA(os, ups);
    int value = 0;
    std::string error;
    const bool readable = convToInt(stored, value, error);
    if (readable && value == effective)
        return;
    // Apart from its upper limit the effective time is not below the stored one, so a stored
    // number above it can only have met that limit.
    const char *why = readable && value > effective
                          ? "is more than a UPS order can carry"
                          : "would cut this computer's power before it has shut down, or "
                            "before outlet B or C";
    qWarning("%s: %s=%s %s; outlet A stops at %d s", SHUTDOWN_UPS_PARAM_FILE_NAME.c_str(),
             KEY_EXTERNAL_DEVICE_WAIT_TIME_A.c_str(), stored.c_str(), why, effective);
}

ShutdownParamData ShutdownParam::getShutdownParamData() const
{
    return ShutdownParamData(m_settings.getShutdownOSParamData(),
                             m_settings.getShutdownUPSParamData());
}

int ShutdownParam::setShutdownParamDataStr(const ShutdownParamData &data)
{
    // Both parts are checked before anything changes, so a bad UPS value cannot leave the OS part
    // stored.
    if (!paramsInRange(data.osParams()) || !paramsInRange(data.upsParams()))
        return -1;
    // What is in force already is not stored again: a first Submit would
    // otherwise write outlet A's effective time and the defaults a new
    // file leaves out.
    if (!ShutdownParamChanges(getShutdownParamData(), data).any())
        return 0;

    const Group oldOs = m_settings.getShutdownOSParamData();
    const Group oldUps = m_settings.getShutdownUPSParamData();
    const SaveRollback::Mark begun = m_paramRollback.begin();
    // Merged, not replaced: keys the record does not carry (the completion
    // wait, the versions) keep their configured values.
    m_settings.setShutdownOSParamData(merged(oldOs, data.osParams()));
    m_settings.setShutdownUPSParamData(merged(oldUps, data.upsParams()));

    if (!m_settings.writeShutdownOSParamFile()) {
        m_settings.setShutdownOSParamData(oldOs);
        m_settings.setShutdownUPSParamData(oldUps);
        return -1;
    }
    if (!m_settings.writeShutdownUPSParamFile()) {
        m_settings.setShutdownOSParamData(oldOs);
        m_settings.setShutdownUPSParamData(oldUps);
        // Put the OS file back to the values still in force.
        if (!m_settings.writeShutdownOSParamFile())
            qWarning("%s could not be restored after a failed store",
                     SHUTDOWN_OS_PARAM_FILE_NAME.c_str());
        return -1;
    }
    const Group newOs = m_settings.getShutdownOSParamData();
    const Group newUps = m_settings.getShutdownUPSParamData();
    // From here on, the first function undoes a write that was accepted but fails later. The
    // groups are captured by value because the functions outlive this call; the captured this
    // needs the object to be alive when they run.
    m_paramRollback.arm(
        begun,
        [this, oldOs, oldUps] {
            m_settings.setShutdownOSParamData(oldOs);
            m_settings.setShutdownUPSParamData(oldUps);
            // Both, whichever failed: the one that was stored must go back.
            const bool osWritten = m_settings.writeShutdownOSParamFile();
            const bool upsWritten = m_settings.writeShutdownUPSParamFile();
            return osWritten && upsWritten;
        },
        [this, newOs, newUps] {
            // True while the groups still hold what this call stored. A newer store makes it
            // false, which tells that the old values would overwrite newer ones.
            return m_settings.getShutdownOSParamData() == newOs &&
                   m_settings.getShutdownUPSParamData() == newUps;
        });
    return 0;
}

std::string ShutdownParam::getShutdownParamStr() const
{
    return paramReply(m_settings.getShutdownOSParamData(), m_settings.getShutdownUPSParamData());
}

std::string ShutdownParam::getShutdownParamDefaultNormalStr() const
{
    return presetReply(60);
}

std::string ShutdownParam::getShutdownParamDefaultSortStr() const
{
    return presetReply(10);
}

std::string ShutdownParam::getShutdownParamDefaultLongStr() const
{
    return presetReply(600);
}

ShutdownOptionData ShutdownParam::getShutdownOptionData() const
{
    return ShutdownOptionData(m_settings.getShutdownOptionData());
}

std::string ShutdownParam::getShutdownOptionStr() const
{
    const Group options = m_settings.getShutdownOptionData();
    std::string body;
    const ShutdownOptionData::Flag *flags = ShutdownOptionData::flags();
    for (int i = 0; i < ShutdownOptionData::FLAG_COUNT; ++i) {
        if (i > 0)
            body += ',';
        body += valueOf(options, *flags[i].key);
    }
    return "RES_GET_SHUTDOWN_OPTION{0}{" + body + "}";
}

// The flags are checked before the group is touched, so one bad value refuses the whole record,
// while a flag the record lacks keeps its stored value through merged(). Unlike the parameters, an
// unchanged record is written again.
std::string ShutdownParam::setShutdownOptionDataStr(const ShutdownOptionData &data)
{
    const Group &values = data.values();
    const ShutdownOptionData::Flag *flags = ShutdownOptionData::flags();
    for (int i = 0; i < ShutdownOptionData::FLAG_COUNT; ++i) {
        const auto found = values.find(*flags[i].key);
        if (found != values.end() &&
            !inRange(found->second, SHUTDOWN_OPTION_MINIMUM, SHUTDOWN_OPTION_MAXIMUM)) {
            qWarning("Shutdown option %s=%s refused: not 0 or 1", found->first.c_str(),
                     found->second.c_str());
            return "RES_SET_SHUTDOWN_OPTION{-1}";
        }
    }

    const Group old = m_settings.getShutdownOptionData();
    const SaveRollback::Mark begun = m_optionRollback.begin();
    m_settings.setShutdownOptionData(merged(old, values));
    if (!m_settings.writeShutdownOptionFile()) {
        m_settings.setShutdownOptionData(old);
        return "RES_SET_SHUTDOWN_OPTION{-1}";
    }
    const Group now = m_settings.getShutdownOptionData();
    m_optionRollback.arm(
        begun,
        [this, old] {
            m_settings.setShutdownOptionData(old);
            return m_settings.writeShutdownOptionFile();
        },
        [this, now] { return m_settings.getShutdownOptionData() == now; });
    return "RES_SET_SHUTDOWN_OPTION{0}";
}
