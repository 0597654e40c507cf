#pragma once

// Where the UPS connection stands; the UPS controller drives it, the device layer
// stores it.
enum ups_connect_status
{
    UPS_CONNECT_NONE = 0,         // no connection and no worker running
    UPS_CONNECT_OPENING = 1,      // the opening worker is trying ports
    UPS_CONNECT_INITIALIZING = 2, // a port is open; the reading worker walks the settings
    UPS_CONNECT_CONNECTED = 3     // the handle is adopted and the UPS is observed
};
