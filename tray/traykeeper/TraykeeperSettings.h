#pragma once

#include <QString>

// The daemon's settings file "Traykeeper.ini" in the settings directory,
// created with its defaults when it is missing.
class TraykeeperSettings
{
public:
    static constexpr const char *FILE_NAME = "Traykeeper.ini";
    static constexpr const char *SECTION = "TRAYKEEPER";
    static constexpr const char *KEY_TRAY_GROUP = "TRAY_GROUP";
    static constexpr const char *KEY_AGENT_REPLY_TIMEOUT = "AGENT_REPLY_TIMEOUT";
    static constexpr const char *KEY_COUNTDOWN_REPLY_TIMEOUT = "COUNTDOWN_REPLY_TIMEOUT";

    static constexpr const char *DEFAULT_TRAY_GROUP = "vyxtray";
    static constexpr int DEFAULT_AGENT_REPLY_TIMEOUT_MS = 600000;
    // Below the tray icon's 3 s wait for the answer to a pause or resume, so
    // that a request the tray has given up on is not carried out.
    static constexpr int DEFAULT_COUNTDOWN_REPLY_TIMEOUT_MS = 2500;

    void load();

    // The group whose members may use the tray pipes.
    QString trayGroup() const { return group; }
    // How long a request to the agent waits for its reply.
    int agentReplyTimeoutMs() const { return agentTimeoutMs; }
    // How long a pause or resume of the tray icon may take from its arrival
    // to the agent's answer.
    int countdownReplyTimeoutMs() const { return countdownTimeoutMs; }

private:
    static int readTimeout(const std::string &text, const char *key, int fallback, int maximum);

    QString group = QString::fromLatin1(DEFAULT_TRAY_GROUP);
    int agentTimeoutMs = DEFAULT_AGENT_REPLY_TIMEOUT_MS;
    int countdownTimeoutMs = DEFAULT_COUNTDOWN_REPLY_TIMEOUT_MS;
};
