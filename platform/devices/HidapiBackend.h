#pragma once

#include "HidBackend.h"

namespace vyxdev {

// HID devices through hidapi over the kernel's hidraw nodes.
class HidapiBackend : public HidBackend
{
public:
    HidapiBackend();
    ~HidapiBackend() override;

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> openExclusive(const std::string &path) override;

private:
    bool m_initialised = false;
};

} // namespace vyxdev
