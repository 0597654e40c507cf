/*
 * Splits a recorded line into its header fields and the message, using the shared grammar parser
 * on a writable copy.
 */
#include "LogLine.h"

#include "MessageGrammar.h"

#include <vector>

bool LogLine::parse(const std::string &text)
{
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    // Room for every identifier the line can hold, whatever its length.
    std::vector<char> area(text.size() + 8);
    char *cursor = line.data();
    char *areaCursor = area.data();
    parameter values[6];
    if (Parse(&cursor, FORMAT, values, &areaCursor) != 0)
        return false;
    time = values[0].value.number;
    isCall = std::string(values[1].value.text) == KIND_CALL;
    from = values[2].value.text;
    to = values[3].value.text;
    session = values[4].value.number;
    // The cursor now stands behind the session's closing parenthesis, so the message is all the
    // rest, commas and parentheses included.
    message = cursor;
    return true;
}
