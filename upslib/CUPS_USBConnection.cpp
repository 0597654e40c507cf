/*
 * Forwards the connection interface to one owned HID manager, which does the listing, opening and
 * exchanges. Listing copies the manager's devices into m_devices, and a successful connect copies
 * its type text into m_upsType, which closing clears again. The code of each connect or command is
 * stored in m_lastResult as well as returned.
 */
#include "CUPS_USBConnection.h"

namespace kups {

// The null backend stands for the process's current one, and the reply wait takes its default of
// 5000 ms.
CUPS_USBConnection::CUPS_USBConnection() : CUPS_USBConnection(nullptr) {}

CUPS_USBConnection::CUPS_USBConnection(std::shared_ptr<vyxdev::HidBackend> backend, int replyWaitMs)
    : m_manager(std::make_unique<CUPS_HidUSBConnection>(std::move(backend), replyWaitMs))
{
}

CUPS_USBConnection::~CUPS_USBConnection()
{
    m_manager->closeConnection();
}

void CUPS_USBConnection::UpdateDeviceList()
{
    m_manager->updateDeviceList();
    m_devices = m_manager->deviceList();
}

int CUPS_USBConnection::AutoConnect()
{
    m_lastResult = m_manager->autoConnect();
    // A failed attempt leaves m_upsType as it was.
    if (m_lastResult == 0)
        m_upsType = m_manager->upsType();
    return m_lastResult;
}

int CUPS_USBConnection::OpenConnection(const char *name)
{
    m_lastResult = m_manager->openConnection(name);
    if (m_lastResult == 0)
        m_upsType = m_manager->upsType();
    return m_lastResult;
}

void CUPS_USBConnection::CloseConnection()
{
    m_upsType.clear();
    m_manager->closeConnection();
}

int CUPS_USBConnection::SendCommand(const char *command, std::string &reply)
{
    m_lastResult = m_manager->sendCommand(command, reply);
    return m_lastResult;
}

bool CUPS_USBConnection::IsOpen()
{
    return m_manager->isOpen();
}

int CUPS_USBConnection::OpenHID(unsigned, unsigned)
{
    return 1;
}

void CUPS_USBConnection::CloseHID() {}

int CUPS_USBConnection::GetCaps()
{
    return 1;
}

int CUPS_USBConnection::FormalOpen(const char *)
{
    return 1;
}

int CUPS_USBConnection::WriteUPS(const char *)
{
    return 1;
}

int CUPS_USBConnection::ReadUPS(char *, unsigned)
{
    return 1;
}

} // namespace kups
