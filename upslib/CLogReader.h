#pragma once

#include "IOperator.h"

#include <string>
#include <vector>

namespace kups {

class ICacheGate;

// Collects the records of the UPS's event logs ("UAS0".."UAS9", ...) into one
// comma-separated text; "No Record" when there are none.
class CLogReader : public IOperator<std::string>
{
public:
    CLogReader(ICacheGate *gate, std::vector<std::string> prefixes)
        : m_gate(gate), m_prefixes(std::move(prefixes))
    {
    }
    std::string doOperation() override;

private:
    ICacheGate *m_gate; // not owned
    std::vector<std::string> m_prefixes;
};

} // namespace kups
