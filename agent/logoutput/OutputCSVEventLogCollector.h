#pragma once

#include "OutputLogCollector.h"

// The event-log day files, ".csv", of one date range.
class OutputCSVEventLogCollector : public OutputLogCollector
{
public:
    OutputCSVEventLogCollector(const std::string &namePrefix, const std::string &startDate,
                               const std::string &endDate);
    ~OutputCSVEventLogCollector() override;

protected:
    OutputLog *createOutputLog(const std::string &filePath, const std::string &day) override;
};
