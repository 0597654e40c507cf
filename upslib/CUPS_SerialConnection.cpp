/*
 * Forwards the connection interface to one owned termios port and caches what that port reports.
 * Listing copies the port's device map into m_devices, and a successful connect copies the opened
 * path into m_upsType. Opening by name looks the name up in the map the port built, so a listing
 * or an automatic connect has to come first.
 */
#include "CUPS_SerialConnection.h"

namespace kups {

CUPS_SerialConnection::CUPS_SerialConnection()
    : m_port(std::make_unique<CUPS_TermiosSerialConnection>())
{
}

CUPS_SerialConnection::~CUPS_SerialConnection()
{
    m_port->closeConnection();
}

void CUPS_SerialConnection::UpdateDeviceList()
{
    m_port->updateDeviceList();
    m_devices = m_port->deviceList();
}

int CUPS_SerialConnection::AutoConnect()
{
    m_lastResult = m_port->autoConnect();
    if (m_lastResult == 0)
        m_upsType = m_port->upsType();
    return m_lastResult;
}

int CUPS_SerialConnection::OpenConnection(const char *name)
{
    // A port held by another program keeps its own code here; other failures to open arrive as
    // TRANSPORT_NOT_OPEN.
    m_lastResult = m_port->openConnection(name);
    if (m_lastResult == 0)
        m_upsType = m_port->upsType();
    return m_lastResult;
}

void CUPS_SerialConnection::CloseConnection()
{
    m_upsType.clear();
    m_port->closeConnection();
}

int CUPS_SerialConnection::SendCommand(const char *command, std::string &reply)
{
    m_lastResult = m_port->sendCommand(command, reply);
    return m_lastResult;
}

bool CUPS_SerialConnection::IsOpen()
{
    return m_port->isOpen();
}

int CUPS_SerialConnection::tryOpen(const char *)
{
    return 911;
}

int CUPS_SerialConnection::openSerialPort(const char *, long, unsigned long)
{
    return 0;
}

int CUPS_SerialConnection::readSerialPortBuffer(char *, int)
{
    return 0;
}

int CUPS_SerialConnection::setSerialTimeout(unsigned long)
{
    return 0;
}

int CUPS_SerialConnection::enumSerialPorts(int, int *)
{
    return 0;
}

int CUPS_SerialConnection::readSerialPortByte(int, unsigned char *)
{
    return -29296;
}

} // namespace kups
