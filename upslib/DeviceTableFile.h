#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kups {

// What the device file says about USB devices: the maker's vendor id (0 when the
// file names none, which lists no USB device) and the product table.
struct UsbProductTable
{
    uint16_t vendorId = 0;
    std::map<int, std::string> models; // product id -> model name
};

// The device file: lines "VENDOR<TAB>id", "PRODUCT<TAB>id<TAB>model name" and
// "SERIAL<TAB>path"; ids in decimal or 0x hex; "#" starts a comment. It is read
// at every call, so a serial port added to it is seen at the next listing.
UsbProductTable usbProductTable();
std::vector<std::string> extraSerialPorts();

// The device file: the one set here, else /etc/vyx/KavexUPSDevices.conf
// (under the data root) when it exists, else the one installed beside the
// library; "" restores that default.
void setDeviceTableFile(const std::string &path);
std::string deviceTableFile();

} // namespace kups
