#pragma once

// Virtual-machine services of the host. Consoles are told the service is
// present; the shutdown step itself is answered as unsupported.
class HyperVShutdownUtils
{
public:
    int getServiceInstalled() const { return 1; }
};
