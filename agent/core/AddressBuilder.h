/*
 * Turns the name set last into an Address; with none set, the result fails validate().
 */
#pragma once

#include "AbstractAddressBuilder.h"

#include <string>

class AddressBuilder : public AbstractAddressBuilder
{
public:
    void setInstanceName(std::string name) { instanceName = std::move(name); }
    Address createAddress() override { return Address(instanceName); }

private:
    std::string instanceName;
};
