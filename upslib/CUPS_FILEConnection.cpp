/*
 * Replays a recorded log as if it were a connected device. UpdateDeviceList finds recordings by
 * file name and header, OpenConnection loads one into a time-ordered list plus a table of current
 * replies, and SendCommand first brings that table up to the replay moment, then looks the command
 * up. Time advances the table only when a command is sent.
 */
#include "CUPS_FILEConnection.h"

#include "CLibUtils.h"
#include "TransportCodes.h"

#include <boost/algorithm/string/trim.hpp>
#include <boost/filesystem.hpp>

#include <chrono>
#include <fstream>

namespace kups {

namespace {
const char kHeader[] = "UPSEmurator:";
// sizeof counts the terminating NUL, so one is taken off to compare just the 12 visible
// characters.
const size_t kHeaderLength = sizeof(kHeader) - 1;
const char *const recordingNames[] = {".*Emu.*\\.log$", nullptr};
const char *const comNames[] = {"COM:.*", nullptr};

// Replay runs on a monotonic clock: only the gaps between records matter, and a
// wall-clock step must not skip or repeat part of the recording.
int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

void CUPS_FILEConnection::UpdateDeviceList()
{
    namespace fs = boost::filesystem;
    unsigned n = 1;
    boost::system::error_code error;
    for (fs::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        boost::system::error_code statusError;
        if (fs::is_directory(it->status(statusError)))
            continue;
        const std::string name = it->path().filename().string();
        if (!CLibUtils::IsMatch(recordingNames, name.c_str()))
            continue;
        std::ifstream file(it->path().string());
        std::string header;
        // Both the file name and the first line must match; other files are passed over without
        // using up a number.
        if (!file || !std::getline(file, header) || header.compare(0, kHeaderLength, kHeader) != 0)
            continue;
        const std::string stem = boost::algorithm::trim_copy(header.substr(kHeaderLength));
        // The header "UPSEmurator: Foo" in the first accepted file gives the device name "Foo1",
        // which OpenConnection maps back to the file.
        m_devices[CLibUtils::formatString("%s%u", stem.c_str(), n)] = name;
        ++n;
    }
}

int CUPS_FILEConnection::AutoConnect()
{
    UpdateDeviceList();
    const auto devices = m_devices;
    for (const auto &device : devices) {
        if (OpenConnection(device.first.c_str()) == TRANSPORT_OK)
            return TRANSPORT_OK;
    }
    return TRANSPORT_NOT_OPEN;
}

int CUPS_FILEConnection::OpenConnection(const char *name)
{
    m_upsType = "FILE";
    m_lastResult = TRANSPORT_OK;
    m_records.clear();
    m_responses.clear();
    m_openFile.clear();
    std::string path = name ? name : "";
    // A listed device name is replaced by its file; other text is taken as a path and the type
    // stays "FILE".
    const auto device = m_devices.find(path);
    if (device != m_devices.end()) {
        path = device->second;
        m_upsType = device->first;
    }
    try {
        if (CLibUtils::IsMatch(comNames, path.c_str()))
            return TRANSPORT_NOT_OPEN;
        boost::system::error_code error;
        if (path.empty() || !boost::filesystem::exists(path, error))
            return TRANSPORT_NOT_OPEN;
        std::ifstream file(path);
        std::string line;
        if (!file || !std::getline(file, line))
            return TRANSPORT_NOT_OPEN;
        while (std::getline(file, line)) {
            m_records.emplace_back(&line);
            const TimedKeyPair &record = m_records.back();
            // emplace keeps the first value for a key, so a command whose first record lies later
            // in the recording already has an answer at the start.
            m_responses.emplace(record.key, record.value);
        }
        // Reaching the end of the file also stops the loop, but only a real read error sets bad;
        // the partly loaded data is then dropped.
        if (file.bad())
            throw std::ios_base::failure("read");
    } catch (...) {
        m_records.clear();
        m_responses.clear();
        m_lastResult = TRANSPORT_NOT_OPEN;
        return m_lastResult;
    }
    m_openFile = path;
    // A recording without records opens with an empty table: every command gets "NAK".
    m_offset = nowMs() - (m_records.empty() ? 0 : m_records.front().time);
    // Record 0 is already in the table and marks the start of replay time, so updates begin with
    // the second record.
    m_next = 1;
    return m_lastResult;
}

void CUPS_FILEConnection::CloseConnection()
{
    m_upsType.clear();
    m_openFile.clear();
}

int CUPS_FILEConnection::SendCommand(const char *command, std::string &reply)
{
    const int64_t replayTime = nowMs() - m_offset;
    // With records at 1000 and 1500, replay time is 1200 after 200 ms and the second is not yet
    // applied; it takes effect once more than 500 ms have passed. Overdue records are applied in
    // order, so the latest value wins.
    while (m_next < m_records.size() && m_records[m_next].time < replayTime) {
        m_responses[m_records[m_next].key] = m_records[m_next].value;
        ++m_next;
    }
    std::string key = command ? command : "";
    // Keys are compared without the carriage return and anything after it, so "Q1\r" finds "Q1".
    const std::string::size_type cr = key.find('\r');
    if (cr != std::string::npos)
        key.erase(cr);
    const auto it = m_responses.find(key);
    reply = it == m_responses.end() ? std::string("NAK") : it->second;
    return TRANSPORT_OK;
}

bool CUPS_FILEConnection::IsOpen()
{
    return !m_openFile.empty();
}

} // namespace kups
