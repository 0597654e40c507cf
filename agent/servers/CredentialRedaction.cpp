#include "CredentialRedaction.h"

#include "EscapeSequence.h"
#include "MessageGrammar.h"

#include <cstring>
#include <set>
#include <vector>

namespace {

struct CredentialLayout
{
    const char *name;
    std::set<int> secretValues; // positions among all values after the name
};

// Requests carry "(...)"; replies carry brace groups, the result first.
const std::vector<CredentialLayout> kLayouts = {
    {"LOGIN_AGENT", {1}},
    {"RES_LOGIN_AGENT", {2}},
    {"SET_USER_PERMISSION_INFO", {2}},
    {"RES_GET_USER_PERMISSION_INFO", {2}},
    {"SET_SCRIPT_SETTING", {6, 7, 8, 9}},
    {"EXEC_SCRIPT_SIMULATION", {4, 5, 6, 7}},
    {"RES_GET_SCRIPT_SETTING", {6, 7, 8, 9}},
};

const char *const kCutOff = "(...)";

bool isNameChar(char c)
{
    return IsAlNum(static_cast<unsigned char>(c)) || c == '_';
}

// The end of a quoted text that starts at text[pos] ('"'), or npos.
size_t quotedEnd(const std::string &text, size_t pos)
{
    for (size_t i = pos + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::string::npos;
}

// Reads the argument groups behind a command name at text[pos] and appends
// them with the secret values blanked. False when they cannot be read.
bool redactArguments(const std::string &text, size_t pos, const CredentialLayout &layout,
                     std::string *out, size_t *end)
{
    std::string result;
    int value = 0;
    bool anyGroup = false;
    while (pos < text.size() && (text[pos] == '(' || text[pos] == '{')) {
        const char close = text[pos] == '(' ? ')' : '}';
        const bool request = close == ')';
        if (request && anyGroup)
            break;
        result += text[pos++];
        anyGroup = true;
        for (;;) {
            if (pos >= text.size())
                return false;
            if (text[pos] == close) {
                result += text[pos++];
                break;
            }
            // One value: a quoted text or a bare word (number, name).
            size_t valueEnd = pos;
            if (text[pos] == '"') {
                valueEnd = quotedEnd(text, pos);
                if (valueEnd == std::string::npos)
                    return false;
            } else {
                while (valueEnd < text.size() && text[valueEnd] != ',' && text[valueEnd] != close) {
                    // A quote or escape inside a bare word means quoting of
                    // another depth; it cannot be told apart safely.
                    if (text[valueEnd] == '"' || text[valueEnd] == '\\')
                        return false;
                    ++valueEnd;
                }
            }
            result += layout.secretValues.count(value) ? std::string("\"\"")
                                                       : text.substr(pos, valueEnd - pos);
            ++value;
            pos = valueEnd;
            if (pos < text.size() && text[pos] == ',')
                result += text[pos++];
            else if (pos >= text.size() || text[pos] != close)
                return false;
        }
        if (request)
            break;
    }
    if (!anyGroup)
        return false;
    out->append(result);
    *end = pos;
    return true;
}

// A console transfer at text[pos]: "[" quoted "][" quoted "]" name. Its
// inner command is redacted and quoted again.
bool redactTransfer(const std::string &text, size_t pos, std::string *out, size_t *end)
{
    if (text.compare(pos, 2, "[\"") != 0)
        return false;
    std::vector<char> buffer(text.begin() + long(pos), text.end());
    buffer.push_back('\0');
    if (std::memchr(buffer.data(), '\0', buffer.size() - 1))
        return false;
    std::vector<char> area(buffer.size() + 4);
    char *cursor = buffer.data();
    char *areaCursor = area.data();
    parameter values[3];
    if (Parse(&cursor, "[%s][%s]", values, &areaCursor) != 0)
        return false;
    out->append("[" + EscapeSequence::encode(values[0].value.text) + "][" +
                EscapeSequence::encode(redactCredentials(values[1].value.text)) + "]");
    *end = pos + size_t(cursor - buffer.data());
    return true;
}

const CredentialLayout *layoutAt(const std::string &text, size_t pos)
{
    if (pos > 0 && isNameChar(text[pos - 1]))
        return nullptr;
    for (const CredentialLayout &layout : kLayouts) {
        const size_t length = std::strlen(layout.name);
        if (text.compare(pos, length, layout.name) == 0 &&
            (pos + length == text.size() || !isNameChar(text[pos + length])))
            return &layout;
    }
    return nullptr;
}

} // namespace

std::string redactCredentials(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        if (text[pos] == '[' && redactTransfer(text, pos, &out, &end)) {
            pos = end;
            continue;
        }
        if (const CredentialLayout *layout = layoutAt(text, pos)) {
            const size_t nameEnd = pos + std::strlen(layout->name);
            out.append(text, pos, nameEnd - pos);
            if (nameEnd < text.size() && (text[nameEnd] == '(' || text[nameEnd] == '{')) {
                if (redactArguments(text, nameEnd, *layout, &out, &end)) {
                    pos = end;
                } else {
                    out.append(kCutOff);
                    pos = text.size();
                }
            } else {
                pos = nameEnd;
            }
            continue;
        }
        out += text[pos++];
    }
    return out;
}
