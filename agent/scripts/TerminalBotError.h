#pragma once

#include <stdexcept>
#include <string>

// A dialogue that could not start: no terminal, a terminal that would not
// open, or a dialogue file that does not parse. The text says which.
class TerminalBotError : public std::domain_error
{
public:
    explicit TerminalBotError(const std::string &message) : std::domain_error(message) {}
    explicit TerminalBotError(const char *message) : std::domain_error(message) {}
};
