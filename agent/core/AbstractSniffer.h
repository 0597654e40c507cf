#pragma once

#include <string>

// Watches the text of every call at each bus layer. Called with the bus's
// table lock held for the lowest layer: it must not call the bus.
class AbstractSniffer
{
public:
    virtual ~AbstractSniffer() = default;
    virtual void callbackCall(const std::string &layer, const std::string &text) = 0;
    virtual void callbackReturn(const std::string &layer, const std::string &text) = 0;
};
