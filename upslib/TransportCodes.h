#pragma once

#include <cstdint>

namespace kups {

// Result codes of IUPSConnection operations; 0 is success.
enum TransportCode : int32_t
{
    TRANSPORT_OK = 0,
    TRANSPORT_NOT_OPEN = 901,           // not open or gone, unknown name, open failed, write failed
    TRANSPORT_PLATFORM_EXCEPTION = 911, // the platform raised an exception during an exchange
    TRANSPORT_REPORT_REFUSED = 913,     // the output report was refused, also after one reopen
    TRANSPORT_PORT_HELD = 914,          // another program holds the port
    TRANSPORT_NO_REPLY = 999,           // no reply in time
    TRANSPORT_NOT_PROVIDED = -30580,    // thrown for an operation a transport does not offer
};

// Codes the cache gate and the readers/writers raise themselves.
enum GateCode : int32_t
{
    GATE_COMMAND_REFUSED = -1, // a written command was not answered "OK"
    GATE_READ_FAILED = 998,    // a reply a reader could not interpret
    GATE_NO_REPLY = 999,       // a waited request was not answered in time
};

} // namespace kups
