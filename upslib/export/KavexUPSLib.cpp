// The exported ut_ functions: each resolves its handle, runs one implementation or
// client call and turns what escaped it into a result code.
#include "KavexUPSLib.h"

#include "BufferCopy.h"
#include "CKavexUPSLibApp.h"
#include "CLibImplBase.h"
#include "LibRuntime.h"
#include "UPSLibException.h"

#include <cstring>
#include <exception>

namespace {
// Translates C calls into calls on the C++ library and its exceptions back into integer codes. A
// handle-based call passes through guarded(), then client(), which asks the object behind
// kups::lib() to map the handle, and ends in one client method; listing, connecting and closing
// stop at impl(). The handle is resolved inside the lambda, so a lookup that throws is reported
// the same way as a failing operation. The version and engine calls use neither a handle nor that
// library object.
kups::CKavexUPSLibApp theApp;

// A normal return counts as success and any value the operation returns is dropped, so an
// implementation method can report failure only by throwing.
template <typename Operation> int32_t guarded(Operation operation)
{
    kups::AfxGetStaticModuleState();
    try {
        operation();
        return UT_SUCCESS;
    } catch (const kups::UPSLibException &e) {
        // The thrown code reaches the caller unchanged: UT_ERR_BAD_HANDLE from impl() comes back
        // as -30584.
        return e.code;
    } catch (const std::exception &) {
        // Other standard exceptions, such as std::bad_alloc, carry no result code, so they all
        // become -206.
        return UT_ERR_READ_FAILED;
    }
}

// Throws instead of returning null, so call it only inside guarded(); the extern "C" functions
// have no handler of their own.
kups::CLibImplBase &impl()
{
    if (!kups::lib())
        throw kups::UPSLibException(UT_ERR_BAD_HANDLE);
    return *kups::lib();
}

kups::ILibClient *client(void *handle)
{
    return impl().toLibClient(handle);
}
} // namespace

extern "C" {

int32_t ut_VersionInfo(char *buffer, unsigned long *size)
{
    const std::string version = theApp.getFileVersion();
    // The size must exceed the length to leave room for the terminator. For a 5-character version,
    // a size of 5 fails and is set to 6; a retry with 6 copies all 6 bytes and leaves the size as
    // it was.
    if (*size <= version.size()) {
        *size = version.size() + 1;
        return UT_ERR_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, version.c_str(), version.size() + 1);
    return UT_SUCCESS;
}

int32_t ut_ListDevice(char *buffer, unsigned long *size, UPS_DEVICE_TYPE type)
{
    return guarded([&] { impl().ListDevice(buffer, size, type); });
}

int32_t ut_AutoConnect(void **handle, UPS_DEVICE_TYPE type)
{
    return guarded([&] { impl().AutoConnect(handle, type); });
}

int32_t ut_OpenConnection(void **handle, const char *deviceName)
{
    return guarded([&] { impl().OpenConnection(handle, deviceName); });
}

int32_t ut_CloseConnection(void *handle)
{
    // With no library object there is nothing left to close, so this succeeds where the other
    // handle calls return UT_ERR_BAD_HANDLE.
    if (!kups::lib())
        return UT_SUCCESS;
    return guarded([&] { impl().CloseConnection(handle); });
}

int32_t ut_GetConnectionType(void *handle, char *buffer, unsigned long *size)
{
    return guarded([&] { client(handle)->GetConnectionType(handle, buffer, size); });
}

int32_t ut_SendRawCmd(void *handle, const char *command, char *buffer, unsigned long *size,
                      bool flag)
{
    return guarded([&] { client(handle)->SendRawCmd(command, buffer, size, flag); });
}

int32_t ut_GetUPSStatus(void *handle, UPS_STATUS_SET *status)
{
    return guarded([&] { client(handle)->GetUPSStatus(status); });
}

int32_t ut_GetUPSStatusRange(void *handle, UPS_STATUS_RANGE_SET *range,
                             const UPS_STATUS_RANGE_CONF *conf)
{
    return guarded([&] { client(handle)->GetUPSStatusRange(range, conf); });
}

int32_t ut_GetUPSExtraStatus(void *handle, UPS_EXTRA_STATUS_SET *status)
{
    return guarded([&] { client(handle)->GetUPSExtraStatus(status); });
}

int32_t ut_GetUPSAbnormalStatus(void *handle, UPS_ABNORMAL_STATUS_SET *status)
{
    return guarded([&] { client(handle)->GetUPSAbnormalStatus(status); });
}

int32_t ut_GetAttribute(void *handle, const char *key, UPS_ATTRIBUTE *attribute)
{
    return guarded([&] { client(handle)->GetAttribute(key, attribute); });
}

int32_t ut_GetProperty(void *handle, const char *key, char *buffer, unsigned long *size)
{
    return guarded([&] { client(handle)->GetProperty(key, buffer, size); });
}

int32_t ut_SetProperty(void *handle, const char *key, const char *value)
{
    return guarded([&] { client(handle)->SetProperty(key, value); });
}

int32_t ut_Shutdown(void *handle, UPS_SHUTDOWN_TYPE type, unsigned int delay, unsigned int restart)
{
    return guarded([&] { client(handle)->Shutdown(type, delay, restart); });
}

int32_t ut_Test(void *handle, UPS_TEST_TYPE type, const char *value)
{
    return guarded([&] { client(handle)->Test(type, value); });
}

int32_t ut_ControlOutlet(void *handle, CONTROL_OUTLET_TYPE type)
{
    return guarded([&] { client(handle)->ControlOutlet(type); });
}

int32_t ut_GetUPSInfoList(void *handle, char *buffer, unsigned long *size)
{
    // On entry the size must be the buffer's real capacity, because that many bytes are cleared.
    // This happens before the handle is resolved, so a bad handle still leaves the buffer zeroed.
    std::memset(buffer, 0, *size);
    return guarded([&] { client(handle)->GetUPSInfoList(buffer, size); });
}

int32_t ut_StartEngine(void *)
{
    // The handle is not looked at, so the answer is the same with or without a connection.
    return UT_ERR_NOT_SUPPORTED;
}

int32_t ut_StopEngine(void *)
{
    return UT_ERR_NOT_SUPPORTED;
}

} // extern "C"
