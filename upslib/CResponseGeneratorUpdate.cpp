/*
 * Sends the command through the gate and passes a successful reply other than "NAK" on to
 * UpdateCmds; the caller gets the reply either way.
 */
#include "CResponseGeneratorUpdate.h"

#include "ICacheGate.h"

namespace kups {

std::string CResponseGeneratorUpdate::doOperation()
{
    std::string reply;
    if (!m_gate)
        return reply;
    if (m_gate->sendCommand(m_command.c_str(), reply) && reply != "NAK")
        m_gate->UpdateCmds(m_command.c_str(), reply, 0);
    return reply;
}

} // namespace kups
