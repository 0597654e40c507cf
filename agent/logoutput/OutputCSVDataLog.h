#pragma once

#include "OutputLog.h"

// A data-log day file: ten tab-separated fields per measurement, the tenths
// of volts, hertz and degrees printed with one decimal.
class OutputCSVDataLog : public OutputLog
{
public:
    OutputCSVDataLog(const std::string &filePath, const std::string &day);

    // From "time,"identifier",n1,...,n9" to the file's line; "" when it does
    // not parse.
    std::string convToLogFormat(const std::string &line) override;

protected:
    std::string titleLine() override;
};
