#pragma once

namespace kups {

// A value producer of the expression language: conditions (bool) and texts.
template <typename T> class IOperator
{
public:
    virtual ~IOperator() = default;
    virtual T doOperation() = 0;
};

} // namespace kups
