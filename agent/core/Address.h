/*
 * Wraps a name in a value type that is compared by its text alone.
 */
#pragma once

#include <string>

// A component's instance name on the agent's bus.
class Address
{
public:
    Address() = default;
    explicit Address(std::string name) : name(std::move(name)) {}

    bool operator==(const Address &other) const { return name == other.name; }
    bool operator!=(const Address &other) const { return name != other.name; }
    bool operator<(const Address &other) const;

    std::string toString() const { return name; }
    std::string getInstanceName() const { return name; }
    // A default-built address is empty and fails this; the constructors themselves reject nothing.
    bool validate() const { return !name.empty(); }

private:
    std::string name;
};
