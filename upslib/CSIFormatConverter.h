#pragma once

#include "IStringInterpreter.h"

namespace kups {

// The format (one "%s") with the input in place of its "%s".
class CSIFormatConverter : public IStringInterpreter
{
public:
    explicit CSIFormatConverter(const std::string &format) : m_format(format) {}
    std::string doConvert(std::string input) override;
    IStringInterpreter *clone() override { return new CSIFormatConverter(m_format); }

private:
    std::string m_format;
};

} // namespace kups
