#include "CUPSWriter.h"

#include "ICacheGate.h"
#include "TransportCodes.h"
#include "UPSConnectionException.h"
#include "UPSLibException.h"
#include "UTResultCodes.h"

namespace kups {

int CUPSWriter::write(const char *value)
{
    const std::string text = value ? value : "";
    // A value outside a translation table would become an empty command.
    if (m_interpreter && !m_interpreter->accepts(text))
        throw UPSLibException(UT_ERR_PARAMETER);
    std::string command = m_interpreter ? m_interpreter->doConvert(text) : text;
    std::string reply;
    if (!m_gate || !m_gate->writeCache(command.c_str(), reply, true)) {
        // Nothing reached a UPS: not a success.
        throw UPSConnectionException(GATE_COMMAND_REFUSED);
    }
    if (reply != "OK")
        throw UPSConnectionException(GATE_COMMAND_REFUSED);
    return 0;
}

} // namespace kups
