/*
 * Writes and reads the bracketed transfer text, leaving the grammar to Parse. Each text is first
 * copied into a writable buffer, and a second buffer of the caller's receives the decoded values.
 * Both directions finish their checks before they touch the output.
 */
#include "ConsoleTransfer.h"

#include "EscapeSequence.h"
#include "MessageGrammar.h"

#include <cstring>
#include <vector>

namespace {

bool holdsNul(const std::string &text)
{
    return text.find('\0') != std::string::npos;
}

// A writable NUL-terminated copy, as the grammar's readers and writers take.
std::vector<char> cString(const std::string &text)
{
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return copy;
}

} // namespace

std::string commandNameOf(const std::string &command)
{
    if (holdsNul(command))
        return std::string();
    std::vector<char> text = cString(command);
    // One decoded name is at most as long as the command, plus its NUL.
    std::vector<char> area(command.size() + 1);
    char *cursor = text.data();
    char *areaCursor = area.data();
    parameter values[2];
    if (Parse(&cursor, "%i", values, &areaCursor) != 0)
        return std::string();
    return std::string(values[0].value.text);
}

bool writeConsoleTransfer(const std::string &destination, const std::string &innerCommand,
                          std::string *transfer)
{
    if (!transfer || holdsNul(destination) || holdsNul(innerCommand))
        return false;
    // Taking the name from the inner command keeps the two equal: GET_X(1) puts GET_X behind the
    // brackets.
    const std::string name = commandNameOf(innerCommand);
    if (name.empty())
        return false;
    *transfer = "[" + EscapeSequence::encode(destination) + "][" +
                EscapeSequence::encode(innerCommand) + "]" + name;
    return true;
}

bool readConsoleTransfer(const std::string &text, ConsoleTransfer *transfer)
{
    if (!transfer || holdsNul(text))
        return false;
    std::vector<char> buffer = cString(text);
    // Decoded values are never longer than their text, plus a NUL each.
    std::vector<char> area(text.size() + 4);
    char *cursor = buffer.data();
    char *areaCursor = area.data();
    parameter brackets[3];
    // Parse advances both cursors, so the second call goes on behind the closing bracket and
    // stores the name after the two bracket texts.
    if (Parse(&cursor, "[%s][%s]", brackets, &areaCursor) != 0)
        return false;
    if (!IsAlphabet(static_cast<unsigned char>(*cursor)))
        return false; // %i would skip blanks the transfer form does not allow
    parameter name[2];
    // The cursor must have reached the terminator; a name followed by a blank or an argument list
    // is refused.
    if (Parse(&cursor, "%i", name, &areaCursor) != 0 || *cursor != '\0')
        return false;
    // The strings copy the decoded texts, as the local buffers end with this call.
    transfer->destination = brackets[0].value.text;
    transfer->innerCommand = brackets[1].value.text;
    transfer->name = name[0].value.text;
    return true;
}
