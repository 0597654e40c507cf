/*
 * Plays a scenario's events against a clock that the caller supplies, and works out the reply to
 * each command from the state reached. answer first calls advance, which brings events, battery,
 * shutdown and outlets up to the given time. It then tries the command as a reading, an order, a
 * setting and a write, and gives "NAK" if none takes it. Changes of state leave report lines that
 * pile up until takeReports collects them. m_now ties the parts together: delays are counted from
 * it, and it does not go back.
 */
#include "UpsSimulator.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>

namespace {
// Capability words and readings of a generic model that offers most keys.
const std::map<std::string, std::string> &builtInReplies()
{
    // Shared by all simulators and never changed: the constructor copies it into m_settings, and
    // writes alter that copy.
    static const std::map<std::string, std::string> replies = {
        {"CF", "11100011 11111111 10111110 00000111 *22"},
        {"CF2", "11111111 01000111 10111110 11011101 *24"},
        {"CF3", "11111110 01100111 11111111 00101111 *26"},
        {"CF4", "11111111 11111011 00111111 11111111 *27"},
        {"CF5", "11111111 11111111 11111111 11111110 *31"},
        {"CF6", "00000000 00000000 00000000 00000000 *00"},
        {"CFD", "01000110 10101000 00000000 11111110 *13"},
        {"V", "00000010"},
        {"V2", "00000000"},
        {"V3", "00000000 00000000"},
        {"V4", "00000100 00000000"},
        {"Rbd ?", "009"},
        {"OD ?", "A:00 B::0 C::0"},
        {"OF ?", "A:00 B::0 C::0"},
        {"Mlt ?", "00"},
        {"RMTS ?", "10"},
        {"LAO ?", "1"},
        {"Ss ?", "1"},
        {"Tss ?", "1"},
        {"But ?", "0000"},
        {"Dbs ?", "0000"},
        {"Dbu ?", "000"},
        {"Bld ?", "050"},
        {"Out ?", "100"},
        {"LS ?", "0"},
        {"YBR", "000062"},
        {"Plg ?", "15"},
        {"BRR", "00000000"},
        {"UIR", "00000000"},
        {"Dcstart ?", "DC START DISABLE"},
        {"Rbv ?", "000"},
        {"LDC ?", "0000"},
        {"Fs ?", "0"},
        {"MemR", "                    "},
        {"RRTC", "1351004135140"},
        {"TBN ?", "00012"},
        {"TOT ?", "001234"},
        {"PSNR", "SIM0000001"},
        {"UN", "SIMULATED UPS"},
        {"UDESC", "0000/0000"},
        {"BWV", "011.0"},
        {"FWV2", "1.00"},
        {"BTUN", "1"},
        {"Sne ?", "01"},
        {"SWS", "00000000"},
        {"UAS0", "No Record"},
        {"UOS0", "No Record"},
        {"DIC0", "No Record"},
    };
    return replies;
}

// Settings writes: the command's letters and the reading that returns the value.
const std::vector<std::pair<std::regex, std::string>> &settingWrites()
{
    // The first group of a pattern is the new value, stored under the key beside it: "BLD050"
    // makes "Bld ?" answer "050". An empty key means the write is acknowledged and nothing is
    // stored.
    static const std::vector<std::pair<std::regex, std::string>> writes = {
        {std::regex("^BLD([01][0-9][0-9])$"), "Bld ?"},
        {std::regex("^BRW([0-9]{8})$"), "BRR"},
        {std::regex("^BUT([0-9]{4})$"), "But ?"},
        {std::regex("^DBS([0-9]{4})$"), "Dbs ?"},
        {std::regex("^DBU([0-9.]{3})$"), "Dbu ?"},
        {std::regex("^FS([0-3])$"), "Fs ?"},
        {std::regex("^LAO([0-2])$"), "LAO ?"},
        {std::regex("^LDC([01]{4})$"), "LDC ?"},
        {std::regex("^LS([01])$"), "LS ?"},
        {std::regex("^MemW(.*)$"), "MemR"},
        {std::regex("^MLT([0-9][0-9])$"), "Mlt ?"},
        {std::regex("^OUT([0-9]{3})$"), "Out ?"},
        {std::regex("^PLG([0-9][0-9])$"), "Plg ?"},
        {std::regex("^RBD([0-9]{3})$"), "Rbd ?"},
        {std::regex("^RBV([01][0-9][0-9])$"), "Rbv ?"},
        {std::regex("^RMTS([01][01])$"), "RMTS ?"},
        {std::regex("^SS([1-3])$"), "Ss ?"},
        {std::regex("^TSS([12])$"), "Tss ?"},
        {std::regex("^UIW([0-9]{8})$"), "UIR"},
        {std::regex("^YBW([0-9]{6})$"), "YBR"},
        {std::regex("^SNE([0-9][0-9])$"), "Sne ?"},
        {std::regex("^WR([0-9]{13})$"), "RRTC"},
        // Accepted without a reading that shows them.
        {std::regex("^(AM[ab]|BLC[01]|BSM[01]|ECO[01]|PSWSD[01]|ULC[01]|FBM[12]|DCSTART[01])$"),
         ""},
        {std::regex("^(Ba|Bs|Bf|Bn|CSf|CSn|Fn|Ff|AR|AC|An|Af|VL|VH|VA|VB|Db|DLOG)$"), ""},
        {std::regex("^(O[ABC]D.*|OF[ABC].*)$"), ""},
    };
    return writes;
}

const std::regex s_delay("^([.][0-9]|[0-9]{2})$");
// "02R00010" gives "02" as the delay before switching off and "00010" as the restart time, both in
// minutes.
const std::regex s_delayRestart("^([.][0-9]|[0-9]{2})R([0-9]{5})$");

std::string format(const char *pattern, double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}
} // namespace

// The scenario is copied, so schedule can insert events without touching the caller's.
UpsSimulator::UpsSimulator(const Scenario &scenario)
    : m_scenario(scenario), m_charge(scenario.charge), m_settings(builtInReplies())
{
}

double UpsSimulator::delaySeconds(const std::string &text) const
{
    // The text must have matched s_delay, since its characters are used unchecked. With a minute
    // of 60 seconds, ".5" gives 30 seconds and "02" gives 120.
    const double minutes = text[0] == '.' ? (text[1] - '0') / 10.0 : std::stoi(text);
    return minutes * m_scenario.minute;
}

void UpsSimulator::setOutput(bool on)
{
    // Without a change there is no report, so callers may set the state they want without asking
    // for the present one.
    if (m_output == on)
        return;
    m_output = on;
    report(on ? "OUTPUT ON" : "OUTPUT OFF");
}

void UpsSimulator::runBattery(double until)
{
    // One mains and output state is applied to the whole span, so callers must run the battery up
    // to a change before making it.
    const double dt = until - m_now;
    m_now = until;
    if (dt <= 0)
        return;
    // With mains off and the output off too, neither branch applies and the charge stands still.
    if (!m_mains && m_output) {
        m_charge = std::max(0.0, m_charge - m_scenario.drain * dt);
        if (m_charge <= 0) {
            report("BATTERY EMPTY");
            // Remembers why the output went off, so that advance can switch it on again when mains
            // is back. With the output off the drain stops, which also keeps "BATTERY EMPTY" from
            // being reported again on the next call.
            m_emptyOff = true;
            setOutput(false);
        }
    } else if (m_mains) {
        m_charge = std::min(100.0, m_charge + m_scenario.recharge * dt);
    }
}

void UpsSimulator::schedule(Scenario::Event event, double now)
{
    // Turns the relative time into an absolute one: "at 5" arriving at second 12 is due at 17.
    // Taking the later of the two clocks keeps the event from landing before time already played.
    event.at += std::max(now, m_now);
    std::vector<Scenario::Event> &events = m_scenario.events;
    // After the played ones and after any already due at the same time.
    const auto at = std::upper_bound(
        events.begin() + static_cast<std::ptrdiff_t>(m_nextEvent), events.end(), event,
        [](const Scenario::Event &a, const Scenario::Event &b) { return a.at < b.at; });
    // The place is at or after m_nextEvent, so the index still points to the next unplayed event
    // and no event is played twice.
    events.insert(at, event);
}

void UpsSimulator::advance(double now)
{
    if (now < m_now)
        now = m_now;

    while (m_nextEvent < m_scenario.events.size() && m_scenario.events[m_nextEvent].at <= now) {
        const Scenario::Event &event = m_scenario.events[m_nextEvent++];
        // The time before the event is charged to the old state. With charge 100, drain 1, mains
        // off at 10 and now 15, the battery stays full up to 10 and then loses 5, which leaves 95.
        runBattery(std::max(m_now, event.at));
        switch (event.action) {
        case Scenario::Action::MainsOff:
            if (m_mains)
                report("MAINS OFF");
            m_mains = false;
            // A failure counts for the "Scr" restart when it comes after the order has switched
            // the output off.
            if (m_offByOrder)
                m_failedSinceOff = true;
            break;
        case Scenario::Action::MainsOn:
            if (!m_mains)
                report("MAINS ON");
            m_mains = true;
            break;
        case Scenario::Action::Fault:
            m_fault = event.value;
            report("FAULT " + event.value);
            break;
        case Scenario::Action::SilentOn:
            m_silent = true;
            break;
        case Scenario::Action::SilentOff:
            m_silent = false;
            break;
        case Scenario::Action::Query: {
            // Looks in the same places as answer but leaves out order and write, so a query
            // changes nothing. It is also answered while the UPS is silent.
            std::optional<std::string> shown = reading(event.value);
            if (!shown)
                shown = setting(event.value);
            report("ANSWER " + event.value + " = " + shown.value_or("NAK"));
            break;
        }
        case Scenario::Action::End:
            m_ended = true;
            break;
        }
    }
    // Covers the rest of the time, from the last event played up to now.
    runBattery(now);
    // An output lost to an empty battery returns with mains, unless a shutdown order is holding it
    // off; then the restart rule below decides.
    if (m_mains && m_emptyOff && !m_offByOrder) {
        m_emptyOff = false;
        setOutput(true);
    }

    if (m_pending && now >= m_offAt) {
        m_pending = false;
        m_offByOrder = true;
        // The restart delay counts from the call that carried out the shutdown, which may be a
        // little later than m_offAt.
        m_offSince = now;
        m_failedSinceOff = false;
        setOutput(false);
    }
    if (m_offByOrder) {
        bool restart = false;
        switch (m_restart) {
        case Restart::WhenMainsReturns:
            // The strict comparison keeps the output off until a later call. Otherwise, with mains
            // present, it would go off and on again within this one.
            restart = m_mains && now > m_offSince;
            break;
        case Restart::AfterOneFailure:
            restart = m_mains && m_failedSinceOff;
            break;
        case Restart::Never:
            break;
        case Restart::AfterDelay:
            // Both conditions must hold: if mains is still away when the delay is over, the
            // restart waits for it.
            restart = now >= m_offSince + m_restartAfter && m_mains;
            break;
        }
        if (restart) {
            m_offByOrder = false;
            m_emptyOff = false;
            setOutput(true);
        }
    }
    for (auto it = m_outletOrders.begin(); it != m_outletOrders.end();) {
        if (now >= it->at) {
            // Orders hold the upper-case letter of the command, while setOutlet expects lower
            // case.
            setOutlet(char(it->outlet - 'A' + 'a'), false);
            it = m_outletOrders.erase(it);
        } else {
            ++it;
        }
    }
    if (m_runtimeTest && (!m_mains || m_charge <= m_scenario.low))
        m_runtimeTest = false;
}

std::string UpsSimulator::statusLine() const
{
    const bool batteryLow = !m_mains && m_charge <= m_scenario.low;
    const bool testing = m_runtimeTest || m_now < m_testingUntil;
    // Eight flags by position from the left: 0 is mains failed, 1 battery low, 5 a test running, 6
    // a shutdown pending or in effect. The others stay "0".
    std::string flags = "00000000";
    flags[0] = m_mains ? '0' : '1';
    flags[1] = batteryLow ? '1' : '0';
    flags[5] = testing ? '1' : '0';
    flags[6] = m_pending || m_offByOrder ? '1' : '0';
    const std::string input = m_mains ? "100.0" : "000.0";
    const std::string output = m_output ? "100.0" : "000.0";
    const std::string load = m_output ? "025" : "000";
    // The voltage follows the charge in a straight line: 12.0 when empty, 12.8 at 50 percent, 13.6
    // when full.
    const std::string battery = format("%04.1f", 12.0 + 1.6 * m_charge / 100.0);
    return "(" + input + " " + input + " " + output + " " + load + " 60.0 " + battery + " 30.0 " +
           flags;
}

// An empty result means either that the command is no order, or that a stop order was taken in
// silence. answer tells the two apart by m_silentUntil.
std::optional<std::string> UpsSimulator::order(const std::string &command)
{
    std::smatch m;
    auto shutdown = [&](const std::string &delay, Restart restart, double after) {
        // A new stop order replaces one still pending, with its delay and its restart rule.
        m_pending = true;
        m_offAt = m_now + delaySeconds(delay);
        m_restart = restart;
        m_restartAfter = after;
        report("ORDER " + command);
        if (m_scenario.orderSilence > 0) {
            m_silentUntil = m_now + m_scenario.orderSilence;
            return std::optional<std::string>();
        }
        // answer clears the hold before it calls order, so this applies to the reply of this
        // command alone. A configured silence returns earlier and takes precedence over it.
        m_replyHold = m_scenario.orderAnswerDelay;
        return std::optional<std::string>("OK");
    };
    // The size check guarantees that rest has a first character. Commands such as "SS1" also get
    // in here, match none of the forms and go on to the later lookups.
    if (command.size() > 1 && command[0] == 'S') {
        const std::string rest = command.substr(1);
        // The match refers into rest, so rest has to be a named string. The checks below on
        // temporary strings take no match object.
        if (std::regex_match(rest, m, s_delayRestart))
            return shutdown(m[1], Restart::AfterDelay, std::stoi(m[2]) * m_scenario.minute);
        if (std::regex_match(rest, s_delay))
            return shutdown(rest, Restart::WhenMainsReturns, 0);
        if (rest.rfind("cr", 0) == 0 && std::regex_match(rest.substr(2), s_delay))
            return shutdown(rest.substr(2), Restart::AfterOneFailure, 0);
        if (rest[0] == 'f' && std::regex_match(rest.substr(1), s_delay))
            return shutdown(rest.substr(1), Restart::Never, 0);
    }
    if ((command.rfind("OBS", 0) == 0 || command.rfind("OCS", 0) == 0) &&
        std::regex_match(command.substr(3), s_delay)) {
        // Outlet orders are collected, not replaced, so several can wait at once, even for the
        // same outlet.
        m_outletOrders.push_back({command[1], m_now + delaySeconds(command.substr(3))});
        report("ORDER " + command);
        return std::string("OK");
    }
    if (command == "C") {
        report("ORDER C");
        m_pending = false;
        m_outletOrders.clear();
        if (m_offByOrder) {
            m_offByOrder = false;
            // With an empty battery the output stays off here; advance switches it on once mains
            // is present.
            if (!m_emptyOff)
                setOutput(true);
        }
        return std::string("OK");
    }
    // "T" shows as a test for ten seconds. "RT" lasts until "CRT", a mains failure or a low
    // battery; given while on battery it is answered "OK" but starts no test.
    if (command == "T" || command == "Bt" || command == "LED" || command == "RT" ||
        command == "CRT") {
        report("ORDER " + command);
        if (command == "T")
            m_testingUntil = m_now + 10;
        else if (command == "RT")
            m_runtimeTest = m_mains;
        else if (command == "CRT")
            m_runtimeTest = false;
        return std::string("OK");
    }
    return std::nullopt;
}

void UpsSimulator::setOutlet(char outlet, bool on)
{
    // The outlet must be 'a', 'b' or 'c', as the letter becomes the index without a check.
    bool &state = m_outletOn[outlet - 'a'];
    if (state == on)
        return;
    state = on;
    report(std::string("OUTLET ") + char(outlet - 'a' + 'A') + (on ? " ON" : " OFF"));
}

std::string UpsSimulator::outletLine() const
{
    // Two digits an outlet; the second is "1" while it is powered.
    std::string line = "A:00 B:00 C:00";
    // The second digits stand at 3, 8 and 13. An outlet counts as powered when its own switch and
    // the main output are both on.
    for (int i = 0; i < 3; ++i)
        line[3 + 5 * i] = m_outletOn[i] && m_output ? '1' : '0';
    return line;
}

std::optional<std::string> UpsSimulator::write(const std::string &command)
{
    std::smatch m;
    static const std::regex outletSwitch("^O([abc])([nf])$");
    if (std::regex_match(command, m, outletSwitch)) {
        setOutlet(m.str(1)[0], m.str(2) == "n");
        return std::string("OK");
    }
    for (const auto &w : settingWrites()) {
        if (!std::regex_match(command, m, w.first))
            continue;
        // The text is kept as sent, leading zeros included, so the reading returns the same
        // digits.
        if (!w.second.empty())
            m_settings[w.second] = m[1];
        return std::string("OK");
    }
    return std::nullopt;
}

// What the UPS reports about itself, by query.
const std::map<std::string, UpsSimulator::Reading> &UpsSimulator::readings()
{
    // Each entry is a function run at the moment of the query, so replies follow the state instead
    // of being stored.
    static const std::map<std::string, Reading> table = {
        {"Si ?", [](const UpsSimulator &u) { return u.m_scenario.model; }},
        {"OS ?", [](const UpsSimulator &u) { return u.outletLine(); }},
        {"Q1", [](const UpsSimulator &u) { return u.statusLine(); }},
        {"Bl ?", [](const UpsSimulator &u) { return format("%03.0f", u.m_charge); }},
        {"TRS", [](const UpsSimulator &u) { return u.m_fault; }},
        {"RTS",
         [](const UpsSimulator &u) {
             // Minutes left at the present charge: 100 percent at 1 percent per second is 100
             // seconds, shown as "0002". Without a drain the fixed 5999 seconds avoid a division
             // by zero and show as "0100".
             const double seconds = u.m_scenario.drain > 0 ? u.m_charge / u.m_scenario.drain : 5999;
             return format("%04.0f", std::min(9999.0, seconds / 60.0));
         }},
        {"Lf ?", [](const UpsSimulator &u) { return std::string(u.m_output ? "60.0" : "00.0"); }},
        {"Bv2",
         [](const UpsSimulator &u) { return format("%05.1f", 12.0 + 1.6 * u.m_charge / 100.0); }},
        {"LC", [](const UpsSimulator &u) { return std::string(u.m_output ? "025" : "000"); }},
        {"TPb", [](const UpsSimulator &) { return std::string("030.0"); }},
        {"TPc", [](const UpsSimulator &) { return std::string("030.0"); }},
        {"BTt", [](const UpsSimulator &) { return std::string("030.0"); }},
    };
    return table;
}

std::optional<std::string> UpsSimulator::answer(const std::string &command, double now)
{
    // Must come first, so that events and delays due by now already show in the reply and in the
    // silence check below.
    advance(now);
    m_replyHold = 0;
    if (m_silent || now < m_silentUntil)
        return std::nullopt;
    // Readings come before orders, so a scenario reply for an order's text is sent in its place
    // and the order is not carried out.
    if (auto reply = reading(command))
        return reply;
    if (auto reply = order(command))
        return reply;
    if (now < m_silentUntil) // the stop order just taken
        return std::nullopt;
    if (auto reply = setting(command))
        return reply;
    if (auto reply = write(command))
        return reply;
    return std::string("NAK");
}

std::optional<std::string> UpsSimulator::reading(const std::string &command) const
{
    // The scenario's own replies come first and so hide the computed reading of the same name.
    const auto fixed = m_scenario.replies.find(command);
    if (fixed != m_scenario.replies.end())
        return fixed->second;
    const auto found = readings().find(command);
    if (found != readings().end())
        return found->second(*this);
    return std::nullopt;
}

std::optional<std::string> UpsSimulator::setting(const std::string &command) const
{
    const auto found = m_settings.find(command);
    if (found != m_settings.end())
        return found->second;
    return std::nullopt;
}

std::vector<std::string> UpsSimulator::takeReports()
{
    std::vector<std::string> taken;
    // The swap empties m_reports, so each line is handed out once.
    taken.swap(m_reports);
    return taken;
}
