/*
 * Asks the gate at each call and ignores getCache's result; without a gate the text is empty.
 */
#include "CResponseGenerator.h"

#include "ICacheGate.h"

namespace kups {

std::string CResponseGenerator::doOperation()
{
    std::string reply;
    if (m_gate)
        m_gate->getCache(m_command.c_str(), reply);
    return reply;
}

} // namespace kups
