#pragma once

#include <cstddef>
#include <cstdint>

namespace vyxdev {

// One open HID device. Calls may come from several threads; an implementation
// serialises what its platform needs serialised.
class HidDevice
{
public:
    // Results of readInputReport besides a report's length.
    static constexpr int NoReport = -1; // nothing arrived within the wait
    static constexpr int Gone = -2;     // the device was removed or failed

    virtual ~HidDevice() = default;

    // Sends one output report of exactly length bytes (no padding). True when sent.
    virtual bool writeOutputReport(uint8_t reportId, const uint8_t *data, size_t length) = 0;
    // Waits up to timeoutMs for one input report and stores at most capacity bytes
    // of it; returns the report's length, NoReport or Gone.
    virtual int readInputReport(uint8_t *buffer, size_t capacity, int timeoutMs) = 0;
    // False once the device has been unplugged.
    virtual bool attached() = 0;
};

} // namespace vyxdev
