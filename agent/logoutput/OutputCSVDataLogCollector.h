#pragma once

#include "OutputLogCollector.h"

// The data-log day files, ".csv", of one date range.
class OutputCSVDataLogCollector : public OutputLogCollector
{
public:
    OutputCSVDataLogCollector(const std::string &namePrefix, const std::string &startDate,
                              const std::string &endDate);
    ~OutputCSVDataLogCollector() override;

protected:
    OutputLog *createOutputLog(const std::string &filePath, const std::string &day) override;
};
