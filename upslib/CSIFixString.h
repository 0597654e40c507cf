#pragma once

#include "IStringInterpreter.h"

namespace kups {

// Always the same text, whatever the input.
class CSIFixString : public IStringInterpreter
{
public:
    explicit CSIFixString(const std::string &text) : m_text(text) {}
    std::string doConvert(std::string) override { return m_text; }
    IStringInterpreter *clone() override { return new CSIFixString(m_text); }

private:
    std::string m_text;
};

} // namespace kups
