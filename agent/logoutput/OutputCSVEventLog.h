#pragma once

#include "OutputLog.h"

// An event-log day file: the time and the event text per event.
class OutputCSVEventLog : public OutputLog
{
public:
    OutputCSVEventLog(const std::string &filePath, const std::string &day);

    // From "time,id,"detail"" to the file's line: the time, a tab and the
    // event's translated text with the detail in its place. Tabs and line
    // breaks in the text become blanks, so a detail cannot split the line or
    // its fields. "" when the input does not parse.
    std::string convToLogFormat(const std::string &line) override;

protected:
    std::string titleLine() override;
};
