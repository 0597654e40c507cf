/*
 * Reads the tab-separated device table and picks out USB product names or extra serial ports. Both
 * readers go through readRows, which opens the file anew each time, so an edit or a newly set path
 * counts from the next call. A path set by the program wins over the administrator's file, and
 * that one over the installed file. A file that cannot be opened yields no rows.
 */
#include "DeviceTableFile.h"
#include "InstalledDataFile.h"

#include "DataRoot.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>

namespace kups {

namespace {
std::mutex s_lock;
std::string s_file;

// The administrator's copy, kept by the package manager across upgrades,
// comes before the one installed with the library.
constexpr const char *kSystemDeviceFile = "/etc/vyx/KavexUPSDevices.conf";

bool isRegularFile(const std::string &path)
{
    struct stat status
    {
    };
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::vector<std::vector<std::string>> readRows()
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(deviceTableFile());
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        std::string field;
        // An empty field between tabs is kept, but one after the last tab is not: "SERIAL\t" gives
        // one field, and the row is then ignored for its size.
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// A whole decimal or 0x-hex number within [0, max]; -1 otherwise.
long readId(const std::string &text, long max)
{
    if (text.empty())
        return -1;
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    // The whole text has to be a number: "0x10" gives 16, while "12z" stops at the z and gives -1.
    if (*end != '\0' || value < 0 || value > max)
        return -1;
    return value;
}
} // namespace

UsbProductTable usbProductTable()
{
    UsbProductTable table;
    for (const auto &row : readRows()) {
        if (row.size() == 2 && row[0] == "VENDOR") {
            const long id = readId(row[1], 0xFFFF);
            if (id >= 0)
                table.vendorId = static_cast<uint16_t>(id);
        } else if (row.size() == 3 && row[0] == "PRODUCT") {
            const long id = readId(row[1], 0xFFFF);
            // A later row with the same id replaces the earlier name.
            if (id >= 0 && !row[2].empty())
                table.models[static_cast<int>(id)] = row[2];
        }
    }
    return table;
}

std::vector<std::string> extraSerialPorts()
{
    std::vector<std::string> paths;
    for (const auto &row : readRows()) {
        if (row.size() == 2 && row[0] == "SERIAL" && !row[1].empty())
            paths.push_back(row[1]);
    }
    return paths;
}

void setDeviceTableFile(const std::string &path)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_file = path;
}

std::string deviceTableFile()
{
    std::lock_guard<std::mutex> lock(s_lock);
    if (!s_file.empty())
        return s_file;
    const std::string system = dataRootPath(kSystemDeviceFile);
    return isRegularFile(system) ? system : installedDataFile("KavexUPSDevices.conf");
}

} // namespace kups
