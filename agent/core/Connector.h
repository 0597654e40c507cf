/*
 * Declares the pure interface through which bus layers are stacked, so that one layer can call,
 * connect and switch receivers on the next without knowing its class.
 */
#pragma once

#include "AbstractSniffer.h"
#include "Callable.h"
#include "Receivable.h"

// The interface each bus layer offers the one above it.
class Connector : public Callable
{
public:
    // Envelope::call() tests for a negative result, so errors stay below zero.
    static constexpr int BUS_OK = 0;
    static constexpr int BUS_ERROR = -10;

    ~Connector() override = default;
    int call(Address from, Address to, CommunicationData message,
             CommunicationData *reply) override = 0;
    virtual int connect(Address address, Receivable *receiver) = 0;
    virtual int disconnect(Address address, Receivable *receiver) = 0;
    virtual void setSniffer(AbstractSniffer *sniffer) = 0;
    virtual bool switchReceiver(Address address, Receivable *receiver) = 0;
    virtual bool rollbackReceiver(Address address) = 0;
};
