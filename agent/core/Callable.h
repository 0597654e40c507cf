#pragma once

#include "Address.h"
#include "CommunicationData.h"

class Callable
{
public:
    virtual ~Callable() = default;
    // 0 with the reply filled in, -10 when the bus could not deliver.
    virtual int call(Address from, Address to, CommunicationData message,
                     CommunicationData *reply) = 0;
};
