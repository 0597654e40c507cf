#pragma once

#include "HidDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vyxdev {

struct HidDeviceInfo
{
    std::string path; // what openExclusive takes
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// Access to the HID devices of the machine. The process uses one backend: the
// hidraw one unless another was installed (tests install a fake).
class HidBackend
{
public:
    virtual ~HidBackend() = default;

    // Every attached HID device, in the platform's order.
    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    // Opens a device so that no other user can open it; null when that fails.
    virtual std::unique_ptr<HidDevice> openExclusive(const std::string &path) = 0;

    static std::shared_ptr<HidBackend> current();
    // Null restores the hidraw backend.
    static void setCurrent(std::shared_ptr<HidBackend> backend);
};

} // namespace vyxdev
