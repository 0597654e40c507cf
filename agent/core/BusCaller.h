#pragma once

#include <string>

// The address of the component whose message is being delivered on this
// thread, so a receiver can tell who sent an internal command. The bus
// frames every message with its sender; the framing layer records it here
// for the length of the delivery (nested deliveries restore the outer one).
class BusCaller
{
public:
    // "" outside a delivery.
    static std::string current();

    class Scope
    {
    public:
        explicit Scope(const std::string &sender);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        std::string outer;
    };
};
