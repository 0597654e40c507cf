/*
 * Wraps the grammar's pointer-based reader and time writer for callers that work with std::string.
 */
#include "OutputCSVLogLine.h"

#include "MessageGrammar.h"

bool parseRecordLine(const std::string &line, const char *format, std::vector<parameter> *values,
                     std::vector<char> *area)
{
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    // The parsed strings lie in the caller's area and not in the local copy of the line, so area
    // must outlive the use of values.
    area->assign(line.size() + 1, '\0');
    values->assign(DISPATCH_MAX_VALUES + 1, parameter{});
    char *cursor = text.data();
    char *out = area->data();
    return Parse(&cursor, format, values->data(), &out) == 0;
}

std::string recordTimeText(long long ms)
{
    char buffer[64];
    char *cursor = buffer;
    buffer[0] = '\0';
    PutTime(ms, &cursor);
    return std::string(buffer);
}
