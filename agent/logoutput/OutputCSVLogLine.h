#pragma once

#include <string>
#include <vector>

struct parameter;

// Parses a record line with a grammar format into values whose strings live
// in an area sized from the line, so no record is too long for it. False
// when the line does not match.
bool parseRecordLine(const std::string &line, const char *format, std::vector<parameter> *values,
                     std::vector<char> *area);

// The grammar's time writer for milliseconds since 1970 in local time.
std::string recordTimeText(long long ms);
