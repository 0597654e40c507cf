#pragma once

#include "IOperator.h"

namespace kups {

// A constant, as in "CONST;1".
template <typename T> class COperatorPreDefine : public IOperator<T>
{
public:
    explicit COperatorPreDefine(T value) : m_value(value) {}
    T doOperation() override { return m_value; }

private:
    T m_value;
};

} // namespace kups
