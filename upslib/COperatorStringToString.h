/*
 * Chains a text source and an interpreter into one operator, which can itself serve as the source
 * of another.
 */
#pragma once

#include "IOperator.h"
#include "IStringInterpreter.h"

#include <memory>
#include <string>

namespace kups {

// The source's text passed through an interpreter.
class COperatorStringToString : public IOperator<std::string>
{
public:
    // Takes ownership of both pointers, so neither may be shared or deleted by the caller.
    COperatorStringToString(IOperator<std::string> *source, IStringInterpreter *interpreter)
        : m_source(source), m_interpreter(interpreter)
    {
    }
    std::string doOperation() override;

private:
    std::unique_ptr<IOperator<std::string>> m_source;
    std::unique_ptr<IStringInterpreter> m_interpreter;
};

} // namespace kups
