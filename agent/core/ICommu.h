#pragma once

#include <string>

// A component's outgoing call: the reply text, or "Error" when the bus failed.
class ICommu
{
public:
    virtual ~ICommu() = default;
    virtual std::string call(std::string to, std::string message) = 0;
};
