/*
 * Abstracts a value read as text, with a separate query for its availability.
 */
#pragma once

#include <string>

namespace kups {

class IUPSReadable
{
public:
    virtual ~IUPSReadable() = default;
    virtual bool isAvailable() = 0;
    virtual std::string read() = 0;
};

} // namespace kups
