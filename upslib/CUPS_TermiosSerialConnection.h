#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace kups {

// A serial port through POSIX termios: lists the machine's serial nodes and the
// configured extra ports, opens one at 2400 baud 8N1 raw, and exchanges one
// command line and one reply.
class CUPS_TermiosSerialConnection
{
public:
    CUPS_TermiosSerialConnection() = default;
    ~CUPS_TermiosSerialConnection();
    CUPS_TermiosSerialConnection(const CUPS_TermiosSerialConnection &) = delete;
    CUPS_TermiosSerialConnection &operator=(const CUPS_TermiosSerialConnection &) = delete;

    void updateDeviceList();
    std::map<std::string, std::string> deviceList() const;
    int autoConnect();
    int openConnection(const char *name);
    void closeConnection();
    int sendCommand(const char *command, std::string &reply);
    // Opens path and probes it with "Q1": 0 when a 46-character status line came back.
    int tryOpen(const char *path);
    // An error text, or nothing when the port is open and set up.
    std::optional<std::string> openSerialPort(const char *path, long baud);
    // Reads what waits on the line, CR bytes dropped: at most length characters.
    int readSerialPortBuffer(char *buffer, int length);
    bool isOpen() const { return serialFileDescriptor != -1; }
    std::string upsType() const { return currentDevice; }

private:
    // Waits up to steps collecting pauses for input on the line; how many whole
    // pauses passed without any (steps when none came). silent: nothing came
    // in the whole wait.
    int waitForInput(int steps, bool *silent);

    std::map<std::string, std::string> deviceDic; // "COM:" + path -> path
    int serialFileDescriptor = -1;
    std::string currentDevice;
    bool lastReadEndedLine = false; // the last character read was the CR that ends a reply
    std::mutex lock_;
};

} // namespace kups
