#pragma once

#include <string>

namespace kups {

// Turns a text into another; the base is the identity.
class IStringInterpreter
{
public:
    virtual ~IStringInterpreter() = default;
    virtual std::string doConvert(std::string input) { return input; }
    virtual IStringInterpreter *clone() { return new IStringInterpreter(); }
    // Whether input has a defined translation; writers refuse a value that has none.
    virtual bool accepts(const std::string &) const { return true; }
};

} // namespace kups
