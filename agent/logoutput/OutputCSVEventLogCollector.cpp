/*
 * Supplies the date-range collector with event-log files by passing it their extension and
 * creating an OutputCSVEventLog per request.
 */
#include "OutputCSVEventLogCollector.h"

#include "OutputCSVEventLog.h"
#include "OutputLogNames.h"

OutputCSVEventLogCollector::OutputCSVEventLogCollector(const std::string &namePrefix,
                                                       const std::string &startDate,
                                                       const std::string &endDate)
    : OutputLogCollector(namePrefix, startDate, endDate)
{
    init(LOG_CSV_EXTENSION);
}

OutputCSVEventLogCollector::~OutputCSVEventLogCollector() = default;

OutputLog *OutputCSVEventLogCollector::createOutputLog(const std::string &filePath,
                                                       const std::string &day)
{
    // Nothing here keeps the pointer, so whoever receives the object has to delete it.
    return new OutputCSVEventLog(filePath, day);
}
