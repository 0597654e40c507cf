#pragma once

#include "Address.h"
#include "Connector.h"
#include "LogLine.h"

#include <list>
#include <string>

// Re-enacts recorded bus traffic from "play.txt" in the log directory, for
// debugging: it takes over the address of the first recorded sender, sends
// that sender's recorded calls with their recorded spacing (through the
// retarder, to "ComponentLog", which hands each turn back to RetardEntry) and
// answers calls to the address with the sender's recorded replies.
// Runs only when the setting LOG_PLAY_ENABLE is "1" in the group DEBUG_PARAM
// of "SentrelAppParam.ini"; otherwise, or without the file, it does nothing.
class LogPlayer : public Receivable
{
public:
    static constexpr const char *PLAY_FILE_NAME = "/play.txt";
    static constexpr const char *PARAM_FILE_NAME = "SentrelAppParam.ini";
    static constexpr const char *GROUP_DEBUG_PARAM = "DEBUG_PARAM";
    static constexpr const char *KEY_LOG_PLAY_ENABLE = "LOG_PLAY_ENABLE";
    static constexpr const char *CMD_LOG_PLAY_FIRST = "LOG_PLAY_FIRST";
    static constexpr const char *CMD_LOG_PLAY_NEXT = "LOG_PLAY_NEXT";
    static constexpr int DEFAULT_FIRST_DELAY_MS = 5000;
    static constexpr long long MIN_GAP_MS = 10;

    explicit LogPlayer(Connector *bus, int firstDelayMs = DEFAULT_FIRST_DELAY_MS);
    ~LogPlayer() override;

    // One turn of the replay: sends the next recorded call and schedules the
    // turn after it.
    void RetardEntry(const std::string &command);
    // A call to the snatched address: the next recorded reply, given at its
    // recorded time; once they are used up, the message itself.
    CommunicationData receive(CommunicationData message) override;

    static bool isReplayEnabled();
    bool isReplaying() const { return !snatchedName.empty(); }

private:
    void LoadLog();
    void SetRetarder(long long delay, const std::string &command);
    // Milliseconds until the replay reaches a recorded time, at least MIN_GAP_MS.
    long long delayUntil(long long recordedTime) const;

    Connector *bus;
    std::string snatchedName;
    Address snatchedAddress;
    std::list<LogLine> calls;
    std::list<LogLine> replies;
    long long baseTime = 0;
    long long startTime = 0;
};
