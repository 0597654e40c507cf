/*
 * Supplies the date-range collector with data-log files by passing it their extension and creating
 * an OutputCSVDataLog per request.
 */
#include "OutputCSVDataLogCollector.h"

#include "OutputCSVDataLog.h"
#include "OutputLogNames.h"

OutputCSVDataLogCollector::OutputCSVDataLogCollector(const std::string &namePrefix,
                                                     const std::string &startDate,
                                                     const std::string &endDate)
    : OutputLogCollector(namePrefix, startDate, endDate)
{
    // From this body a virtual call reaches this class's createOutputLog(); from the base
    // constructor it would not.
    init(LOG_CSV_EXTENSION);
}

OutputCSVDataLogCollector::~OutputCSVDataLogCollector() = default;

OutputLog *OutputCSVDataLogCollector::createOutputLog(const std::string &filePath,
                                                      const std::string &day)
{
    return new OutputCSVDataLog(filePath, day);
}
