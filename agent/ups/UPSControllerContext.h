#pragma once

#include "UPSController.h"
#include "UPSLogger.h"

#include <string>

// What the command handlers of both halves of UPSController share: their
// context is the controller, and their info lines go to the UPS log.
namespace upscontext {

inline UPSController *self(void *context)
{
    return static_cast<UPSController *>(context);
}

inline void logInfo(const std::string &text)
{
    UPSLogger::instance()->outputLogInfo(text);
}

} // namespace upscontext
