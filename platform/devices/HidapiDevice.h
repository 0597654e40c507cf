#pragma once

#include "HidDevice.h"

#include <atomic>
#include <string>

struct hid_device_;

namespace vyxdev {

// One hidraw node opened through hidapi. hidraw has no exclusive open, so an
// advisory lock on the node keeps a second user of this layer out.
class HidapiDevice : public HidDevice
{
public:
    // Takes over an open handle and the descriptor holding the node's lock.
    HidapiDevice(const std::string &path, hid_device_ *handle, int lockFd);
    ~HidapiDevice() override;

    bool writeOutputReport(uint8_t reportId, const uint8_t *data, size_t length) override;
    int readInputReport(uint8_t *buffer, size_t capacity, int timeoutMs) override;
    bool attached() override;

private:
    std::string m_path;
    hid_device_ *m_handle;
    int m_lockFd;
    std::atomic<bool> m_failed{false};
};

} // namespace vyxdev
