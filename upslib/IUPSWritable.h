/*
 * Abstracts a target that takes a value as text and answers with an int.
 */
#pragma once

namespace kups {

class IUPSWritable
{
public:
    virtual ~IUPSWritable() = default;
    virtual bool isAvailable() = 0;
    virtual int write(const char *value) = 0;
};

} // namespace kups
