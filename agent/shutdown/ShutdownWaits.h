#pragma once

#include "UPSStopOrder.h"

// The fixed waits of the shutdown logic, in milliseconds. The agent uses the
// defaults; tests shorten them instead of waiting for real.
struct ShutdownWaits
{
    // An over-load must last this long before it may start a shutdown.
    long long overLoadDelayMs = 10000;
    // A lost UPS connection must last this long before its countdown starts.
    long long commErrorDelayMs = 30000;
    // Time the external commands get when WAIT_EXTERNAL_CMD_TIME is 0.
    long long externalCmdDefaultMs = 5000;
    // The stop order's allowances (see UPSStopOrder): the first order leaves
    // room for its answer, and a repeat goes out only while one that takes
    // this long still leaves the OS call on time.
    long long orderBeforeCallMs = UPSStopOrder::CALL_ALLOWANCE_MS;
    long long orderAnswerMs = UPSStopOrder::ANSWER_WAIT_MS;
    // How long the OS call may wait for the UPS to take an order that keeps
    // the output on, after one went out with no answer; and how often it
    // tries again meanwhile.
    long long callHoldMs = 20000;
    long long callRetryMs = 1000;
};
