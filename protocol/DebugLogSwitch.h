#pragma once

#include <string>

// Values of the "DBGLOG" switch that several settings files carry for their
// component's debug log.
const std::string DBGLOG_ON = "1";
const std::string DBGLOG_OFF = "0";
