#pragma once

#include "Scenario.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The state of a simulated UPS: mains, battery, outputs, pending orders, and the
// reply it gives to each command at a moment of the scenario.
class UpsSimulator
{
public:
    explicit UpsSimulator(const Scenario &scenario);

    // Moves the simulation to now (seconds from the start; never backwards).
    void advance(double now);
    // Adds an event event.at seconds after now, for statements that arrive
    // while the simulation runs.
    void schedule(Scenario::Event event, double now);
    // The reply line (without CR) to a command; nothing while the UPS is silent.
    std::optional<std::string> answer(const std::string &command, double now);
    // How long the reply of the last answer is to be held before it goes out.
    double replyHold() const { return m_replyHold; }
    // Report lines produced since the last call, for standard output.
    std::vector<std::string> takeReports();
    bool ended() const { return m_ended; }

    std::string statusLine() const;

private:
    enum class Restart
    {
        WhenMainsReturns, // "S": back on once mains is present
        AfterOneFailure,  // "Scr": back on after mains has failed and returned
        Never,            // "Sf"
        AfterDelay        // "S..R.....": back on after the restart time
    };

    using Reading = std::function<std::string(const UpsSimulator &)>;
    static const std::map<std::string, Reading> &readings();
    // A fixed reply or a reading of the present state.
    std::optional<std::string> reading(const std::string &command) const;
    // The value a settings read shows.
    std::optional<std::string> setting(const std::string &command) const;
    std::optional<std::string> order(const std::string &command);
    std::optional<std::string> write(const std::string &command);
    void report(const std::string &line) { m_reports.push_back(line); }
    void setOutput(bool on);
    // Outlet 'a', 'b' or 'c' switched on or off.
    void setOutlet(char outlet, bool on);
    std::string outletLine() const;
    // Drains or charges the battery up to until, in the present mains state.
    void runBattery(double until);
    double delaySeconds(const std::string &text) const;

    Scenario m_scenario;
    size_t m_nextEvent = 0;
    double m_now = 0;
    bool m_ended = false;

    bool m_mains = true;
    bool m_silent = false;
    double m_silentUntil = -1; // silent after a stop order, up to then
    double m_replyHold = 0;
    double m_charge;
    std::string m_fault = "00";
    bool m_output = true;
    bool m_emptyOff = false; // outputs off because the battery ran out
    double m_testingUntil = -1;
    bool m_runtimeTest = false;

    // A shutdown order: outputs off at m_offAt, then on again as m_restart says.
    bool m_pending = false;
    bool m_offByOrder = false;
    double m_offAt = 0;
    Restart m_restart = Restart::WhenMainsReturns;
    double m_restartAfter = 0;
    double m_offSince = 0;
    bool m_failedSinceOff = false;
    struct OutletOrder
    {
        char outlet;
        double at;
    };
    std::vector<OutletOrder> m_outletOrders;
    bool m_outletOn[3] = {true, true, true}; // A, B, C

    std::map<std::string, std::string> m_settings; // readable settings and fixed replies
    std::vector<std::string> m_reports;
};
