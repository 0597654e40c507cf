#pragma once

#include <string>

// One bus message: a request or a reply, as text.
class CommunicationData
{
public:
    CommunicationData() = default;
    explicit CommunicationData(std::string message) : message(std::move(message)) {}

    bool operator==(const CommunicationData &other) const { return message == other.message; }
    const std::string &getMessage() const { return message; }

private:
    std::string message;
};
