#pragma once

// What a program does when it is asked to stop by SIGTERM. Called once, on
// the thread that owns the BSDSignalHandler.
class BSDSignalCallBack
{
public:
    virtual ~BSDSignalCallBack() = default;
    virtual void handleSigTerm() = 0;
};
