/*
 * Meets the connection interface with fixed answers: opening and sending report
 * TRANSPORT_NOT_OPEN, IsOpen is false, and no state is kept.
 */
#include "CUPS_PipeConnection.h"

#include "TransportCodes.h"

namespace kups {

int CUPS_PipeConnection::AutoConnect()
{
    return TRANSPORT_NOT_OPEN;
}

void CUPS_PipeConnection::UpdateDeviceList() {}

int CUPS_PipeConnection::OpenConnection(const char *)
{
    return TRANSPORT_NOT_OPEN;
}

void CUPS_PipeConnection::CloseConnection() {}

std::string CUPS_PipeConnection::GetUPSType()
{
    return std::string();
}

// The reply is left untouched, so callers must go by the return code.
int CUPS_PipeConnection::SendCommand(const char *, std::string &)
{
    return TRANSPORT_NOT_OPEN;
}

bool CUPS_PipeConnection::IsOpen()
{
    return false;
}

// The 0 here does not mean that a pipe was opened; IsOpen still answers false.
int CUPS_PipeConnection::OpenPipe(const char *)
{
    return 0;
}

void CUPS_PipeConnection::ClosePipe() {}

int CUPS_PipeConnection::FormalOpen(const char *)
{
    return 0;
}

int CUPS_PipeConnection::WriteUPS(const char *)
{
    return 0;
}

int CUPS_PipeConnection::ReadUPS(char *, unsigned)
{
    return 0;
}

} // namespace kups
