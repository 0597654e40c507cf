#pragma once

#include <string>

namespace kups {

// One listed USB device. It is known only by vendor and product id, so two
// attached UPS of one product are not told apart.
struct CUPS_UsbDevice
{
    std::string deviceName; // the product table's model name; empty when the table lacks it
    bool hasName = false;
    int vendorID = 0;
    int productID = 0;
};

} // namespace kups
