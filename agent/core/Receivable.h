#pragma once

#include "CommunicationData.h"

// Every bus component: receive a message, return the reply.
class Receivable
{
public:
    virtual ~Receivable() = default;
    virtual CommunicationData receive(CommunicationData message) = 0;
};
