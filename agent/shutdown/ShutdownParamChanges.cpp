/*
 * Compares two records through the same getters and turns each difference into an event number,
 * with the new value as text where the table asks for it. The order of the tables is the order of
 * the events, with the outlets' shared event between them.
 */
#include "ShutdownParamChanges.h"

namespace {
using Getter = int (ShutdownParamData::*)();

// The values with an event of their own; the detail is the new value, or
// nothing.
struct Noted
{
    Getter value;
    upsevent event;
    bool detailed;
};

const Noted NOTED_BEFORE_OUTLETS[] = {
    {&ShutdownParamData::getUPSOutputConcent, 1007, true},
    {&ShutdownParamData::getWaitTime, 1008, true},
    {&ShutdownParamData::getShutdownDelayTime, 1009, true},
    {&ShutdownParamData::getShutdownExeTime, 1010, true},
};

const Noted NOTED_AFTER_OUTLETS[] = {
    {&ShutdownParamData::getOSShutdownMode, 1013, false},
    {&ShutdownParamData::getWaitExternalCmdTime, 1035, true},
    {&ShutdownParamData::getUPSAutoStopType, 1060, false},
    {&ShutdownParamData::getVirtualSvrShutdownMode, 1128, false},
};
} // namespace

// Both records come by value: the getters store defaults as they read, and the caller's records
// must stay as they are.
ShutdownParamChanges::ShutdownParamChanges(ShutdownParamData stored, ShutdownParamData received)
{
    const auto note = [&](const Noted &noted) {
        const int after = (received.*noted.value)();
        if ((stored.*noted.value)() != after)
            m_events.emplace_back(noted.event, noted.detailed ? std::to_string(after) : "");
    };
    for (const Noted &noted : NOTED_BEFORE_OUTLETS)
        note(noted);

    // Changed outlets share one event: new times of 300 for A and 60 for C give the detail "A 300
    // C 60".
    std::string outlets;
    const auto outlet = [&outlets](const char *letter, int after) {
        if (!outlets.empty())
            outlets += ' ';
        outlets += std::string(letter) + " " + std::to_string(after);
    };
    const int a = received.getExternalDeviceWaitTimeA();
    if (a != stored.getExternalDeviceWaitTimeA() &&
        a != stored.getEffectiveExternalDeviceWaitTimeA())
        outlet("A", a);
    if (received.getExternalDeviceWaitTimeB() != stored.getExternalDeviceWaitTimeB())
        outlet("B", received.getExternalDeviceWaitTimeB());
    if (received.getExternalDeviceWaitTimeC() != stored.getExternalDeviceWaitTimeC())
        outlet("C", received.getExternalDeviceWaitTimeC());
    if (!outlets.empty())
        m_events.emplace_back(1011, outlets);

    for (const Noted &noted : NOTED_AFTER_OUTLETS)
        note(noted);
    // The guest shutdown mode has no event and is compared on its own; without this, a change of
    // it alone would not be stored.
    m_any = !m_events.empty() ||
            received.getVirtualSvrGuestShutdownMode() != stored.getVirtualSvrGuestShutdownMode();
}
