/*
 * Declares the serial transport, which puts the abstract connection interface in front of a
 * termios port object. Its overrides hand their calls to that port, and the codes of connects and
 * commands are also kept in m_lastResult.
 */
#pragma once

#include "CAbstructUPSConnection.h"
#include "CUPS_TermiosSerialConnection.h"

#include <cstdint>
#include <memory>

namespace kups {

// A UPS on a serial line. Device names are "COM:" and the port's device path.
class CUPS_SerialConnection : public CAbstructUPSConnection
{
public:
    CUPS_SerialConnection();
    ~CUPS_SerialConnection() override;

    int AutoConnect() override;
    void UpdateDeviceList() override;
    int OpenConnection(const char *name) override;
    void CloseConnection() override;
    int SendCommand(const char *command, std::string &reply) override;
    bool IsOpen() override;
    virtual int tryOpen(const char *path);

    int openSerialPort(const char *path, long baud, unsigned long flags);
    int readSerialPortBuffer(char *buffer, int length);
    int setSerialTimeout(unsigned long ms);
    int enumSerialPorts(int first, int *count);
    int readSerialPortByte(int fd, unsigned char *byte);

private:
    // Created in the constructor and never replaced, so the methods use it without a null check.
    std::unique_ptr<CUPS_TermiosSerialConnection> m_port;
    int32_t m_lastResult = 0;
};

} // namespace kups
