/*
 * Lists and opens HID devices through hidapi. If hid_init failed, listing gives an empty result,
 * opening gives null and hid_exit is skipped. Opening locks the device node first, then gets the
 * hidapi handle, and passes both to HidapiDevice.
 */
#include "HidapiBackend.h"

#include "HidapiDevice.h"

#include <hidapi.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vyxdev {

HidapiBackend::HidapiBackend() : m_initialised(hid_init() == 0) {}

HidapiBackend::~HidapiBackend()
{
    if (m_initialised)
        hid_exit();
}

std::vector<HidDeviceInfo> HidapiBackend::enumerate()
{
    std::vector<HidDeviceInfo> found;
    if (!m_initialised)
        return found;
    hid_device_info *list = hid_enumerate(0, 0);
    for (hid_device_info *d = list; d; d = d->next)
        found.push_back({d->path ? d->path : "", d->vendor_id, d->product_id});
    hid_free_enumeration(list);
    return found;
}

std::unique_ptr<HidDevice> HidapiBackend::openExclusive(const std::string &path)
{
    if (!m_initialised)
        return nullptr;
    // This descriptor carries the lock. O_CLOEXEC keeps programs started later from inheriting it
    // and so holding the lock on.
    const int lockFd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (lockFd < 0)
        return nullptr;
    // LOCK_NB makes a device locked elsewhere fail at once instead of blocking the caller.
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd);
        return nullptr;
    }
    hid_device *handle = hid_open_path(path.c_str());
    if (!handle) {
        ::close(lockFd);
        return nullptr;
    }
    return std::make_unique<HidapiDevice>(path, handle, lockFd);
}

} // namespace vyxdev
