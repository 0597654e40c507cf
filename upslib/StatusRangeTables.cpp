/*
 * Reads the voltage, frequency and battery limits of the model lines from a TAB-separated text
 * file into typed rows. statusRangeTables loads them on first use under s_lock and returns the
 * same object until setStatusRangeFile retires it. Retired tables are kept, so row pointers taken
 * earlier survive a change of file.
 */
#include "StatusRangeTables.h"
#include "InstalledDataFile.h"

#include "CTokens.h"
#include "DataRoot.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>

namespace kups {

namespace {
std::mutex s_lock;
std::string s_file;
std::unique_ptr<StatusRangeTables> s_tables;
// Replaced tables stay alive: models keep pointers to their rows.
std::vector<std::unique_ptr<StatusRangeTables>> s_replaced;

// Accepts "*" or a whole decimal text up to 4294967295, and leaves value untouched when it
// refuses.
bool number(const std::string &text, uint32_t &value)
{
    if (text == "*") {
        value = 0x7FFFFFFF;
        return true;
    }
    if (text.empty())
        return false;
    char *end = nullptr;
    // strtoul reports overflow through errno but never clears it, so an old error would otherwise
    // reject a good number.
    errno = 0;
    const unsigned long v = std::strtoul(text.c_str(), &end, 10);
    // The minus test is needed because strtoul accepts a sign and wraps the result.
    if (errno || *end || v > 0xFFFFFFFFul || text[0] == '-')
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

// The two extra fields are the kind and the pattern, so a "V" line with 11 numbers must have 13
// fields. On failure values may be partly filled, and the caller must not use it.
bool numbers(const CTokens &parts, std::vector<uint32_t> &values, size_t count)
{
    if (parts.size() != count + 2)
        return false;
    values.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!number(parts.at(i + 2), values[i]))
            return false;
    }
    return true;
}

std::unique_ptr<StatusRangeTables> load(const std::string &path)
{
    auto tables = std::make_unique<StatusRangeTables>();
    std::ifstream in(path);
    std::string line;
    std::vector<uint32_t> v;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const CTokens parts(line, '\t');
        const std::string kind = parts.at(0);
        if (kind == "NAME" && parts.size() == 2) {
            tables->fullNameModel = parts.at(1);
        } else if (kind == "V" && numbers(parts, v, 11)) {
            // The numbers are taken by position, so the file's column order must match the member
            // order of the row structs.
            tables->voltage.push_back(
                {parts.at(1), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]});
        } else if (kind == "F" && numbers(parts, v, 9)) {
            tables->frequency.push_back(
                {parts.at(1), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
        } else if (kind == "B" && numbers(parts, v, 7)) {
            tables->battery.push_back({parts.at(1), v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
        }
    }
    return tables;
}
} // namespace

const StatusRangeTables &statusRangeTables()
{
    std::lock_guard<std::mutex> lock(s_lock);
    // A file that cannot be opened gives empty tables, which are kept like any others.
    if (!s_tables)
        s_tables = load(s_file.empty() ? installedDataFile("KavexUPSRanges.conf") : s_file);
    return *s_tables;
}

void setStatusRangeFile(const std::string &path)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_file = path;
    if (s_tables)
        s_replaced.push_back(std::move(s_tables));
}

} // namespace kups
