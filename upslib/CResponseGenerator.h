#pragma once

#include "IOperator.h"

#include <string>

namespace kups {

class ICacheGate;

// The command's reply as the gate's cache gives it.
class CResponseGenerator : public IOperator<std::string>
{
public:
    CResponseGenerator(ICacheGate *gate, const std::string &command)
        : m_gate(gate), m_command(command)
    {
    }
    std::string doOperation() override;

private:
    ICacheGate *m_gate; // not owned
    std::string m_command;
};

} // namespace kups
