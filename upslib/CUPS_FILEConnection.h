#pragma once

#include "CAbstructUPSConnection.h"
#include "TimedKeyPair.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kups {

// Emulates a UPS by replaying a recording ("*Emu*.log" in the working directory):
// each command gets the reply the recording held for it at the replay moment.
class CUPS_FILEConnection : public CAbstructUPSConnection
{
public:
    CUPS_FILEConnection() = default;
    ~CUPS_FILEConnection() override = default;

    int AutoConnect() override;
    void UpdateDeviceList() override;
    int OpenConnection(const char *name) override;
    void CloseConnection() override;
    int SendCommand(const char *command, std::string &reply) override;
    bool IsOpen() override;

private:
    std::vector<TimedKeyPair> m_records;
    std::map<std::string, std::string> m_responses;
    std::string m_openFile;
    size_t m_next = 0;
    int64_t m_offset = 0;
    int32_t m_lastResult = 0;
};

} // namespace kups
