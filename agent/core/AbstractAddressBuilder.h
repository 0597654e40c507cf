/*
 * Lets callers obtain an Address without knowing how it is built.
 */
#pragma once

#include "Address.h"

class AbstractAddressBuilder
{
public:
    virtual ~AbstractAddressBuilder() = default;
    virtual Address createAddress() = 0;
};
