#pragma once

#include "CAbstructUPSConnection.h"

namespace kups {

// The pipe transport's place in the listing and probing orders: it lists nothing
// and never opens.
class CUPS_PipeConnection : public CAbstructUPSConnection
{
public:
    int AutoConnect() override;
    void UpdateDeviceList() override;
    int OpenConnection(const char *name) override;
    void CloseConnection() override;
    std::string GetUPSType() override;
    int SendCommand(const char *command, std::string &reply) override;
    bool IsOpen() override;
    virtual int OpenPipe(const char *name);
    virtual void ClosePipe();

    int FormalOpen(const char *name);
    int WriteUPS(const char *line);
    int ReadUPS(char *buffer, unsigned size);
};

} // namespace kups
