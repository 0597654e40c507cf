/*
 * Splits a leading frame off a message: the grammar parser runs over a copy, and the text behind
 * the point where its cursor stops is the rest.
 */
#include "BusFrame.h"

#include "MessageGrammar.h"

#include <vector>

namespace BusFrame {

namespace {
bool parseFront(const std::string &text, const char *format, parameter *values,
                std::vector<char> *area, std::string *rest)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    area->assign(text.size() + 4, '\0');
    char *cursor = buffer.data();
    char *areaCursor = area->data();
    // With "(%n)" and "(7)PING" the cursor stops 3 bytes in, which leaves "PING". On a mismatch
    // rest stays untouched.
    if (Parse(&cursor, format, values, &areaCursor) != 0)
        return false;
    *rest = text.substr(size_t(cursor - buffer.data()));
    return true;
}
} // namespace

bool takeSession(const std::string &text, long long *session, std::string *rest)
{
    parameter values[2];
    std::vector<char> area;
    if (!parseFront(text, "(%n)", values, &area, rest))
        return false;
    *session = values[0].value.number;
    return true;
}

bool takeAddresses(const std::string &text, std::string *first, std::string *second,
                   std::string *rest)
{
    // The names are copied out before area, the parser's text storage, goes out of scope.
    parameter values[3];
    std::vector<char> area;
    if (!parseFront(text, "(%i,%i)", values, &area, rest))
        return false;
    *first = values[0].value.text;
    *second = values[1].value.text;
    return true;
}

} // namespace BusFrame
