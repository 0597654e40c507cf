#pragma once

#include "IOperator.h"

#include <memory>

namespace kups {

// left && right; right is not evaluated when left is false.
class COperatorAnd : public IOperator<bool>
{
public:
    COperatorAnd(IOperator<bool> *left, IOperator<bool> *right) : m_left(left), m_right(right) {}
    bool doOperation() override;

private:
    std::unique_ptr<IOperator<bool>> m_left;
    std::unique_ptr<IOperator<bool>> m_right;
};

} // namespace kups
