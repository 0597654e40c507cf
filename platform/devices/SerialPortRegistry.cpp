/*
 * Lists the serial port nodes of a directory by name: it keeps names made of a known prefix and a
 * decimal number, drops ttyS nodes without a UART, and returns full paths in sorted order. No port
 * is opened.
 */
#include "SerialPortRegistry.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace vyxdev {

namespace {
bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The kernel registers ttyS0..ttyS<n> whether or not a UART is behind them; a
// port type of 0 ("unknown") marks a node with nothing behind it.
bool hasNoUart(const std::string &sysTtyDir, const std::string &name)
{
    std::ifstream in(sysTtyDir + "/" + name + "/type");
    int type = -1;
    // A missing or unreadable type file fails the extraction, so the node counts as having a UART
    // and stays listed.
    return (in >> type) && type == 0;
}
} // namespace

std::vector<std::string> SerialPortRegistry::portPaths(const std::string &devDir,
                                                       const std::string &sysTtyDir)
{
    std::vector<std::string> paths;
    DIR *dir = ::opendir(devDir.c_str());
    if (!dir)
        return paths;
    while (dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        std::string number;
        if (startsWith(name, "ttyUSB"))
            number = name.substr(6);
        else if (startsWith(name, "ttyACM"))
            number = name.substr(6);
        else if (startsWith(name, "ttyS"))
            number = name.substr(4);
        else
            continue;
        // Names such as ttyS or ttySAC0 leave "" or "AC0" as the number and are skipped.
        if (number.empty() || !std::all_of(number.begin(), number.end(),
                                           [](unsigned char c) { return std::isdigit(c); }))
            continue;
        if (startsWith(name, "ttyS") && hasNoUart(sysTtyDir, name))
            continue;
        paths.push_back(devDir + "/" + name);
    }
    ::closedir(dir);
    // The order is by text, so ttyUSB10 comes before ttyUSB2.
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace vyxdev
