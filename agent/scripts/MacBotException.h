#pragma once

#include <stdexcept>
#include <string>

// A terminal that cannot be opened; the dialogue engine reports its text.
class MacBotException : public std::domain_error
{
public:
    MacBotException() : std::domain_error("") {}
    explicit MacBotException(const std::string &message) : std::domain_error(message) {}
    explicit MacBotException(const char *message) : std::domain_error(message) {}
};
