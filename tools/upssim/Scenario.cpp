/*
 * Turns a line-based text into a filled Scenario, and single "at" statements into timed events.
 * load strips each line, skips blanks and "#" comments, and picks a branch by the first word. "at"
 * lines go through parseEvent, which other callers can also use on its own for statements that
 * arrive later. The first unreadable line stops the load, and what earlier lines set stays in the
 * scenario. After the last line the events are put in time order, which playing them one after
 * another depends on.
 */
#include "Scenario.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
// The whole text must be a number of zero or more: "5s" and "-1" fail. value may be overwritten
// even when the result is false.
bool number(const std::string &text, double &value)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && value >= 0;
}

std::string trim(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// \r, \n, \t and \\ in reply texts, so a scenario can hold any reply bytes.
std::string unescape(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end is kept as it is, because no character follows it to be
        // read.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}
} // namespace

bool Scenario::parseEvent(const std::string &statement, Event &event)
{
    std::istringstream words(trim(statement));
    std::string at, when, what, value;
    words >> at >> when >> what >> value;
    if (at != "at" || !number(when, event.at))
        return false;
    if (what == "mains" && value == "off")
        event.action = Action::MainsOff;
    else if (what == "mains" && value == "on")
        event.action = Action::MainsOn;
    else if (what == "fault" && !value.empty())
        event.action = Action::Fault, event.value = value;
    else if (what == "silent" && value == "on")
        event.action = Action::SilentOn;
    else if (what == "silent" && value == "off")
        event.action = Action::SilentOff;
    else if (what == "query" && !value.empty()) {
        // The command may hold blanks ("Ss ?"): all of the statement after the word.
        const std::string text = trim(statement);
        event.action = Action::Query;
        // For "at 5 query Ss ?" the word " query " is found at 4, so the command starts at 11 and
        // is "Ss ?". The stream's value would hold just "Ss".
        event.value = trim(text.substr(text.find(" query ") + 7));
    } else if (what == "end" && value.empty())
        event.action = Action::End;
    else
        return false;
    return true;
}

bool Scenario::load(const std::string &path, Scenario &scenario, std::string &error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string text = trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream words(text);
        std::string word;
        words >> word;
        bool good = true;
        if (word == "reply") {
            const size_t eq = text.find(" = ");
            // The name starts at 6, after "reply ", so a separator found at 6 or before leaves no
            // name. The first " = " splits the line, and a later one belongs to the reply text.
            good = eq != std::string::npos && eq > 6;
            if (good)
                scenario.replies[trim(text.substr(6, eq - 6))] = unescape(text.substr(eq + 3));
        } else if (word == "model") {
            words >> scenario.model;
            good = !scenario.model.empty();
        } else if (word == "at") {
            Event event;
            good = parseEvent(text, event);
            if (good)
                scenario.events.push_back(event);
        } else {
            std::string value;
            words >> value;
            double n = 0;
            good = number(value, n);
            if (word == "charge")
                scenario.charge = std::min(n, 100.0);
            else if (word == "drain")
                scenario.drain = n;
            else if (word == "recharge")
                scenario.recharge = n;
            else if (word == "low")
                scenario.low = n;
            else if (word == "minute")
                scenario.minute = n;
            else if (word == "order-answer")
                scenario.orderAnswerDelay = n;
            else if (word == "order-silent")
                scenario.orderSilence = n;
            else
                good = false;
        }
        if (!good) {
            error = path + ":" + std::to_string(lineNumber) + ": cannot read \"" + text + "\"";
            return false;
        }
    }
    // A stable sort keeps events of the same second in the order of the file, so "mains off"
    // written before a query at the same time is still played before it.
    std::stable_sort(scenario.events.begin(), scenario.events.end(),
                     [](const Event &a, const Event &b) { return a.at < b.at; });
    return true;
}
