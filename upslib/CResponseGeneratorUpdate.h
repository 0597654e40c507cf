#pragma once

#include "IOperator.h"

#include <string>

namespace kups {

class ICacheGate;

// A fresh exchange of the command, whose reply is also handed to whoever waits for it.
class CResponseGeneratorUpdate : public IOperator<std::string>
{
public:
    CResponseGeneratorUpdate(ICacheGate *gate, const std::string &command)
        : m_gate(gate), m_command(command)
    {
    }
    std::string doOperation() override;

private:
    ICacheGate *m_gate; // not owned
    std::string m_command;
};

} // namespace kups
