#pragma once

#include <map>
#include <string>
#include <vector>

// What a simulated UPS does over time, read from a small text file.
struct Scenario
{
    enum class Action
    {
        MainsOff,
        MainsOn,
        Fault,
        SilentOn,
        SilentOff,
        // Report what the UPS answers to a command, without acting on it.
        Query,
        End
    };
    struct Event
    {
        double at = 0; // seconds from the start
        Action action = Action::End;
        std::string value; // the fault code of Fault, the command of Query
    };

    std::string model = "SIMUPS-1000";
    double charge = 100;   // percent at the start
    double drain = 1;      // percent per second on battery
    double recharge = 0.5; // percent per second on mains
    double low = 30;       // battery-low level, percent
    double minute = 60;    // seconds in one minute of a shutdown or restart delay
    // A stop order ("S...") is taken when it arrives; its answer is held this
    // long, and the answers to what follows it wait behind it.
    double orderAnswerDelay = 0;
    // After taking a stop order the UPS says nothing for this long: not the
    // order's answer, and what arrives meanwhile is lost.
    double orderSilence = 0;
    std::map<std::string, std::string> replies; // fixed replies that replace the built-in ones
    std::vector<Event> events;                  // in time order

    // Reads a scenario; on failure error names the line.
    static bool load(const std::string &path, Scenario &scenario, std::string &error);
    // Reads one "at T ..." statement.
    static bool parseEvent(const std::string &statement, Event &event);
};
