/*
 * Scripted replacement for the ut_ C functions, run entirely from one process-wide state object.
 * Tests fill in units, device lists and result codes; code under test then opens a handle by
 * device name, and later calls map that handle back to its unit. Each ut_ function first goes
 * through enter, which runs the hook, logs the call and returns the lock that guards the rest of
 * the body. Calls are therefore logged even when they fail, and scripted codes are returned in
 * place of the normal result.
 */
#include "FakeUtLibrary.h"

#include <cstring>

// The two texts go to different places: choices fills the attribute's value field, while value
// becomes the current property. Both maps get an entry because ut_GetProperty refuses a key that
// is missing from either.
void FakeUpsUnit::setKey(const std::string &key, uint32_t flag, const std::string &value,
                         uint32_t type, const std::string &choices, uint32_t size)
{
    UPS_ATTRIBUTE attribute{};
    attribute.flag = flag;
    attribute.size = size;
    attribute.type = type;
    // The attribute starts zeroed and the copy stops one byte short, so a long choices text is cut
    // but still ends in a zero.
    std::strncpy(attribute.value, choices.c_str(), sizeof(attribute.value) - 1);
    attributes[key] = attribute;
    properties[key] = value;
}

FakeUtLibrary &FakeUtLibrary::instance()
{
    static FakeUtLibrary fake;
    return fake;
}

// Clearing units invalidates references obtained earlier from unit(). The handle counter keeps
// running, so a handle from before the reset is unknown afterwards and does not match a new one.
void FakeUtLibrary::reset()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    version = "1.0.0.0";
    versionResult = 0;
    deviceLists.clear();
    units.clear();
    calls.clear();
    closeResult = 0;
    onCall = nullptr;
    m_handles.clear();
}

std::vector<std::string> FakeUtLibrary::takeCalls()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    std::vector<std::string> taken;
    // The swap empties the log, so the next take returns only calls made since this one.
    taken.swap(calls);
    return taken;
}

std::vector<std::string> FakeUtLibrary::callsStartingWith(const std::string &prefix)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    std::vector<std::string> found;
    for (const std::string &call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    }
    return found;
}

std::string FakeUtLibrary::deviceOf(void *handle)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto found = m_handles.find(handle);
    return found == m_handles.end() ? std::string() : found->second;
}

// Counts handles not yet closed successfully; a close that fails by script leaves its handle in
// the count.
int FakeUtLibrary::openHandles()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return static_cast<int>(m_handles.size());
}

// Takes no lock itself, so the caller must hold the mutex, as must callers of unitOf and
// removeHandle. Handles are plain numbers, 0x1000, then 0x1010 and so on, used only as map keys
// and never dereferenced.
void *FakeUtLibrary::newHandle(const std::string &deviceName)
{
    void *handle = reinterpret_cast<void *>(m_nextHandle);
    m_nextHandle += 0x10;
    m_handles[handle] = deviceName;
    return handle;
}

FakeUpsUnit *FakeUtLibrary::unitOf(void *handle)
{
    const auto found = m_handles.find(handle);
    if (found == m_handles.end())
        return nullptr;
    // The index operator creates a default unit if the name was erased from units while its handle
    // stayed open. Two handles opened on one device share the same unit.
    return &units[found->second];
}

void FakeUtLibrary::removeHandle(void *handle)
{
    m_handles.erase(handle);
}

namespace {

FakeUtLibrary &fake()
{
    return FakeUtLibrary::instance();
}

// Runs the test's hook, then records the call under the lock that the caller keeps.
std::unique_lock<std::recursive_mutex> enter(const std::string &call)
{
    std::function<void(const std::string &)> hook;
    {
        std::lock_guard<std::recursive_mutex> lock(fake().mutex);
        // Copying the hook lets it run without the mutex, so a hook that blocks one thread does
        // not stop others, and it may replace onCall while running.
        hook = fake().onCall;
    }
    if (hook)
        hook(call);
    // The script is read only after the hook returns, so changes the hook makes affect this very
    // call. The caller must keep the returned lock in a variable, since a discarded one would
    // unlock at once.
    std::unique_lock<std::recursive_mutex> lock(fake().mutex);
    fake().calls.push_back(call);
    return lock;
}

// Evaluated before enter runs, so the logged name is the one the handle had before the hook. An
// unknown handle leaves just the function name and a trailing space.
std::string named(const char *what, void *handle)
{
    return std::string(what) + " " + fake().deviceOf(handle);
}

// The library's text buffer rule: the text with its zero must fit, else the size
// needed comes back with -13948.
int32_t copyOut(const std::string &text, char *buffer, unsigned long *size)
{
    if (*size <= text.size()) {
        *size = text.size() + 1;
        return UT_ERR_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return UT_SUCCESS;
}

} // namespace

extern "C" {

int32_t ut_VersionInfo(char *buffer, unsigned long *size)
{
    auto lock = enter("VersionInfo");
    if (fake().versionResult != 0)
        return fake().versionResult;
    return copyOut(fake().version, buffer, size);
}

int32_t ut_ListDevice(char *buffer, unsigned long *size, UPS_DEVICE_TYPE type)
{
    auto lock = enter("ListDevice " + std::to_string(type));
    if (type > UPS_DEVICE_USB_COM_PIPE)
        return UT_ERR_PARAMETER;
    // A type with no scripted list yields an empty text and success, provided the buffer has room
    // for the zero.
    return copyOut(fake().deviceLists[type], buffer, size);
}

int32_t ut_OpenConnection(void **handle, const char *deviceName)
{
    auto lock = enter(std::string("OpenConnection ") + deviceName);
    *handle = reinterpret_cast<void *>(-1);
    // Uses find so that an unknown name is refused instead of creating a unit. On either failure
    // below the caller's handle stays at -1.
    const auto found = fake().units.find(deviceName);
    if (found == fake().units.end())
        return UT_ERR_NO_UPS;
    if (found->second.openResult != 0)
        return found->second.openResult;
    *handle = fake().newHandle(deviceName);
    return UT_SUCCESS;
}

int32_t ut_CloseConnection(void *handle)
{
    auto lock = enter(named("CloseConnection", handle));
    if (!fake().unitOf(handle))
        return UT_ERR_BAD_HANDLE;
    // A scripted failure returns before the handle is removed, so it remains usable and can be
    // closed later.
    if (fake().closeResult != 0)
        return fake().closeResult;
    fake().removeHandle(handle);
    return UT_SUCCESS;
}

int32_t ut_SendRawCmd(void *handle, const char *command, char *buffer, unsigned long *size, bool)
{
    auto lock = enter(named("SendRawCmd", handle) + " " + command);
    FakeUpsUnit *unit = fake().unitOf(handle);
    if (!unit)
        return UT_ERR_NOT_CONNECTED;
    // Up to 15 characters pass; 16 or more are refused before the scripted results are consulted.
    if (std::strlen(command) >= 16)
        return UT_ERR_PARAMETER;
    // A nonzero rawResult takes precedence over a scripted reply for the command.
    if (unit->rawResult != 0)
        return unit->rawResult;
    const auto reply = unit->rawReplies.find(command);
    if (reply == unit->rawReplies.end())
        return UT_ERR_IO;
    return copyOut(reply->second, buffer, size);
}

int32_t ut_GetUPSStatus(void *handle, UPS_STATUS_SET *status)
{
    auto lock = enter(named("GetUPSStatus", handle));
    FakeUpsUnit *unit = fake().unitOf(handle);
    // What the library leaves behind when it cannot talk to the UPS.
    std::memset(status, 0, sizeof(*status));
    status->upsStatus = UPS_STATUS_CONNECTION_ERROR;
    if (!unit)
        return UT_ERR_NOT_CONNECTED;
    // On this path the caller is left with the zeroed set marked as a connection error, whereas
    // the range, extra and abnormal getters leave their output untouched on failure.
    if (unit->statusResult != 0)
        return unit->statusResult;
    *status = unit->status;
    return UT_SUCCESS;
}

int32_t ut_GetUPSStatusRange(void *handle, UPS_STATUS_RANGE_SET *range,
                             const UPS_STATUS_RANGE_CONF *)
{
    auto lock = enter(named("GetUPSStatusRange", handle));
    FakeUpsUnit *unit = fake().unitOf(handle);
    if (!unit)
        return UT_ERR_NOT_CONNECTED;
    if (unit->rangeResult != 0)
        return unit->rangeResult;
    *range = unit->range;
    return UT_SUCCESS;
}

int32_t ut_GetUPSExtraStatus(void *handle, UPS_EXTRA_STATUS_SET *extra)
{
    auto lock = enter(named("GetUPSExtraStatus", handle));
    FakeUpsUnit *unit = fake().unitOf(handle);
    if (!unit)
        return UT_ERR_NOT_CONNECTED;
    if (unit->extraResult != 0)
        return unit->extraResult;
    *extra = unit->extra;
    return UT_SUCCESS;
}

int32_t ut_GetUPSAbnormalStatus(void *handle, UPS_ABNORMAL_STATUS_SET *abnormal)
{
    auto lock = enter(named("GetUPSAbnormalStatus", handle));
    FakeUpsUnit *unit = fake().unitOf(handle);
    if (!unit)
        return UT_ERR_NOT_CONNECTED;
    if (unit->abnormalResult != 0)
        return unit->abnormalResult;
    *abnormal = unit->abnormal;
    return UT_SUCCESS;
}

int32_t ut_GetAttribute(void *handle, const char *key, UPS_ATTRIBUTE *attribute)
{
    auto lock = enter(named("GetAttribute", handle) + " " + key);
    FakeUpsUnit *unit = fake().unitOf(handle);
    if (!unit)
        return UT_ERR_NOT_CONNECTED;
    const auto found = unit->attributes.find(key);
    if (found == unit->attributes.end())
        return UT_ERR_PARAMETER;
    *attribute = found->second;
    return UT_SUCCESS;
}

int32_t ut_GetProperty(void *handle, const char *key, char *buffer, unsigned long *size)
{
    auto lock = enter(named("GetProperty", handle) + " " + key);
    FakeUpsUnit *unit = fake().unitOf(handle);
    if (!unit)
        return UT_ERR_NOT_CONNECTED;
    // Checked before the key's existence, so a code can be scripted for a key that was never
    // added.
    const auto failing = unit->propertyResults.find(key);
    if (failing != unit->propertyResults.end())
        return failing->second;
    const auto found = unit->properties.find(key);
    if (found == unit->properties.end() || !unit->attributes.count(key))
        return UT_ERR_PARAMETER;
    return copyOut(found->second, buffer, size);
}

int32_t ut_SetProperty(void *handle, const char *key, const char *value)
{
    auto lock = enter(named("SetProperty", handle) + " " + key + "=" + value);
    FakeUpsUnit *unit = fake().unitOf(handle);
    if (!unit)
        return UT_ERR_NOT_CONNECTED;
    if (!unit->attributes.count(key))
        return UT_ERR_PARAMETER;
    // Looked up only once the attribute is known to exist, and a scripted code leaves the stored
    // property unchanged.
    const auto failing = unit->setResults.find(key);
    if (failing != unit->setResults.end())
        return failing->second;
    // The new value is what ut_GetProperty returns next, through any handle on the same device.
    unit->properties[key] = value;
    return UT_SUCCESS;
}

int32_t ut_Shutdown(void *handle, UPS_SHUTDOWN_TYPE type, unsigned int delay, unsigned int restart)
{
    auto lock = enter(named("Shutdown", handle) + " " + std::to_string(type) + " " +
                      std::to_string(delay) + " " + std::to_string(restart));
    FakeUpsUnit *unit = fake().unitOf(handle);
    if (!unit)
        return UT_ERR_NOT_CONNECTED;
    if (type > UPS_SHUTDOWN_OUTLET_C)
        return UT_ERR_PARAMETER;
    // Delays of 12 and 1800 pass, 11 and 1801 do not; a cancel accepts any delay. The restart
    // value is only logged.
    if (type != UPS_SHUTDOWN_CANCEL && (delay < 12 || delay > 1800))
        return UT_ERR_PARAMETER;
    const auto scripted = unit->shutdownResults.find(type);
    return scripted == unit->shutdownResults.end() ? UT_SUCCESS : scripted->second;
}

int32_t ut_Test(void *handle, UPS_TEST_TYPE type, const char *value)
{
    // The quotes keep an empty value visible in the log.
    auto lock = enter(named("Test", handle) + " " + std::to_string(type) + " \"" + value + "\"");
    FakeUpsUnit *unit = fake().unitOf(handle);
    if (!unit)
        return UT_ERR_NOT_CONNECTED;
    return unit->testResult;
}

int32_t ut_ControlOutlet(void *handle, CONTROL_OUTLET_TYPE type)
{
    auto lock = enter(named("ControlOutlet", handle) + " " + std::to_string(type));
    FakeUpsUnit *unit = fake().unitOf(handle);
    if (!unit)
        return UT_ERR_NOT_CONNECTED;
    // Returned before the type or key is checked, so a scripted failure also covers outlets the
    // unit lacks.
    if (unit->outletResult != 0)
        return unit->outletResult;
    const char *key = nullptr;
    switch (type) {
    case CONTROL_OUTLET_B_START:
    case CONTROL_OUTLET_B_STOP:
        key = "OUTLET_B_ONOFF";
        break;
    case CONTROL_OUTLET_C_START:
    case CONTROL_OUTLET_C_STOP:
        key = "OUTLET_C_ONOFF";
        break;
    case CONTROL_OUTLET_A_START:
    case CONTROL_OUTLET_A_STOP:
        key = "OUTLET_A_ONOFF";
        break;
    default:
        return UT_ERR_PARAMETER;
    }
    // A unit has an outlet only if the test added its key, so leaving the key out makes control of
    // that outlet fail.
    if (!unit->attributes.count(key))
        return UT_ERR_PARAMETER;
    // Bit 0x10 of the type picks the stored state, which a later ut_GetProperty of the same key
    // reads back.
    unit->properties[key] = (type & 0x10) ? "1" : "0";
    return UT_SUCCESS;
}

} // extern "C"
