/*
 * Passes reports to and from one open hidapi handle and tracks whether the device is gone. A
 * failed read sets m_failed outright, a failed write only when the device node has vanished, and
 * attached() then answers false without looking at the node.
 */
#include "HidapiDevice.h"

#include <hidapi.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace vyxdev {

HidapiDevice::HidapiDevice(const std::string &path, hid_device_ *handle, int lockFd)
    : m_path(path), m_handle(handle), m_lockFd(lockFd)
{
}

HidapiDevice::~HidapiDevice()
{
    // The handle goes first, so the lock outlives it and no second user gets in while it is open.
    hid_close(m_handle);
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool HidapiDevice::writeOutputReport(uint8_t reportId, const uint8_t *data, size_t length)
{
    // hidapi takes the report id as the first byte; id 0 is not sent on the wire.
    std::vector<unsigned char> report(length + 1);
    report[0] = reportId;
    for (size_t i = 0; i < length; ++i)
        report[i + 1] = data[i];
    if (hid_write(m_handle, report.data(), report.size()) < 0) {
        m_failed = !attached();
        return false;
    }
    return true;
}

int HidapiDevice::readInputReport(uint8_t *buffer, size_t capacity, int timeoutMs)
{
    const int n = hid_read_timeout(m_handle, buffer, capacity, timeoutMs);
    if (n > 0)
        return n;
    if (n == 0)
        return NoReport;
    m_failed = true;
    return Gone;
}

bool HidapiDevice::attached()
{
    if (m_failed)
        return false;
    struct stat st;
    return ::stat(m_path.c_str(), &st) == 0;
}

} // namespace vyxdev
