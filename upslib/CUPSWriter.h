#pragma once

#include "IOperator.h"
#include "IStringInterpreter.h"
#include "IUPSWritable.h"

#include <memory>

namespace kups {

class ICacheGate;

// One write entry: the value becomes a command (through the interpreter) that
// the UPS must acknowledge with "OK".
class CUPSWriter : public IUPSWritable
{
public:
    CUPSWriter(ICacheGate *gate, IOperator<bool> *condition, IStringInterpreter *interpreter)
        : m_gate(gate), m_condition(condition), m_interpreter(interpreter)
    {
    }
    bool isAvailable() override { return m_condition && m_condition->doOperation(); }
    // 0 when the UPS acknowledged. Throws UPSLibException(UT_ERR_PARAMETER) for a value
    // the translation table lacks (nothing is sent), UPSConnectionException(-1) when
    // the reply is not "OK" or no UPS is connected.
    int write(const char *value) override;

private:
    ICacheGate *m_gate; // not owned
    std::unique_ptr<IOperator<bool>> m_condition;
    std::unique_ptr<IStringInterpreter> m_interpreter;
};

} // namespace kups
