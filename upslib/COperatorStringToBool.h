#pragma once

#include "IOperator.h"

#include <memory>
#include <string>

namespace kups {

// True when the source's text starts with a non-zero number.
class COperatorStringToBool : public IOperator<bool>
{
public:
    explicit COperatorStringToBool(IOperator<std::string> *source) : m_source(source) {}
    bool doOperation() override;

private:
    std::unique_ptr<IOperator<std::string>> m_source;
};

} // namespace kups
