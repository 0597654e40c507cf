#pragma once

#include "IOperator.h"
#include "IUPSReadable.h"

#include <memory>

namespace kups {

// One read entry: available when its condition holds; read does not test it.
class CUPSReader : public IUPSReadable
{
public:
    CUPSReader(IOperator<bool> *condition, IOperator<std::string> *operation)
        : m_condition(condition), m_operation(operation)
    {
    }
    bool isAvailable() override { return m_condition && m_condition->doOperation(); }
    std::string read() override { return m_operation ? m_operation->doOperation() : std::string(); }

private:
    std::unique_ptr<IOperator<bool>> m_condition;
    std::unique_ptr<IOperator<std::string>> m_operation;
};

} // namespace kups
