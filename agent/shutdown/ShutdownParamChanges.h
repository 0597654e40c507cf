#pragma once

#include "ShutdownDefine.h"
#include "ShutdownParamData.h"

#include <string>
#include <utility>
#include <vector>

// What a received set of shutdown parameters changes of those in force: the
// change events to log, in their order, and whether there is anything to
// store at all. Values are compared as the agent reads them, so that a key
// that is missing or empty and means its default is the default. Outlet A
// is unchanged when it comes back as stored or as the shutdown stops it (the
// effective time, which the console shows). The UPS index is shown nowhere
// and changes nothing on its own.
class ShutdownParamChanges
{
public:
    using Event = std::pair<upsevent, std::string>;

    ShutdownParamChanges(ShutdownParamData stored, ShutdownParamData received);

    const std::vector<Event> &events() const { return m_events; }
    bool any() const { return m_any; }

private:
    std::vector<Event> m_events;
    bool m_any = false;
};
