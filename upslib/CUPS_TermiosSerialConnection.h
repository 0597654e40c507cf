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
    // Opens path and probes it with "Q1": 0 when a 46-character status line
    // came back; TRANSPORT_PORT_HELD when another program holds the port.
    int tryOpen(const char *path);
    // An error text, or nothing when the port is open, claimed and set up.
    // The port is claimed for this descriptor alone: no other open of the
    // terminal but a privileged one (TIOCEXCL), and an exclusive flock(),
    // which other programs that use the port check. A port whose lock
    // another holds is left untouched, its settings included (portHeld()).
    std::optional<std::string> openSerialPort(const char *path, long baud);
    // Whether the last openSerialPort found the port held by another program.
    bool portHeld() const { return lastOpenHeld; }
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
    bool lastOpenHeld = false;
    std::mutex lock_;
};

} // namespace kups
