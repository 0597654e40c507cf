#pragma once

#include <string>
#include <vector>

namespace vyxdev {

// The serial port device nodes of the machine.
class SerialPortRegistry
{
public:
    // The paths of the existing ttyS*, ttyUSB* and ttyACM* nodes in devDir, sorted,
    // leaving out ttyS nodes that sysTtyDir/<name>/type reports as having no UART.
    static std::vector<std::string> portPaths(const std::string &devDir = "/dev",
                                              const std::string &sysTtyDir = "/sys/class/tty");
};

} // namespace vyxdev
