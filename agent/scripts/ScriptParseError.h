#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// A dialogue file that does not follow the grammar; the text names the line.
class ScriptParseError : public std::domain_error
{
public:
    explicit ScriptParseError(const std::string &message) : std::domain_error(message) {}
    explicit ScriptParseError(const QString &message)
        : std::domain_error(message.toUtf8().toStdString())
    {
    }
    explicit ScriptParseError(const char *message) : std::domain_error(message) {}
};
