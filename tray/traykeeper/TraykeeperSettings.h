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
    static constexpr const char *KEY_JOB_LABEL = "JOB_LABEL";
    static constexpr const char *KEY_AGENT_PROCESS_NAME = "AGENT_PROCESS_NAME";
    static constexpr const char *KEY_JOB_COMMAND_TIMEOUT = "JOB_COMMAND_TIMEOUT";

    static constexpr const char *DEFAULT_TRAY_GROUP = "vyxtray";
    static constexpr int DEFAULT_AGENT_REPLY_TIMEOUT_MS = 600000;
    // Below the tray icon's 3 s wait for the answer to a pause or resume, so
    // that a request the tray has given up on is not carried out.
    static constexpr int DEFAULT_COUNTDOWN_REPLY_TIMEOUT_MS = 2500;
    // The agent's service job; on Linux also the name of its systemd unit.
    static constexpr const char *DEFAULT_JOB_LABEL = "local.vyx.Sentrel";
    // The agent's program name.
    static constexpr const char *SENTREL_NAME = "Sentrel";
    static constexpr int DEFAULT_JOB_COMMAND_TIMEOUT_MS = 30000;

    void load();

    // The group whose members may use the tray pipes.
    QString trayGroup() const { return group; }
    // How long a request to the agent waits for its reply.
    int agentReplyTimeoutMs() const { return agentTimeoutMs; }
    // How long a pause or resume of the tray icon may take from its arrival
    // to the agent's answer.
    int countdownReplyTimeoutMs() const { return countdownTimeoutMs; }
    QString jobLabel() const { return label; }
    // The agent's program name, whose process is watched.
    QString agentProcessName() const { return processName; }
    // How long a launchctl or pgrep run may take.
    int jobCommandTimeoutMs() const { return jobTimeoutMs; }

private:
    static int readTimeout(const std::string &text, const char *key, int fallback, int maximum);

    QString group = QString::fromLatin1(DEFAULT_TRAY_GROUP);
    int agentTimeoutMs = DEFAULT_AGENT_REPLY_TIMEOUT_MS;
    int countdownTimeoutMs = DEFAULT_COUNTDOWN_REPLY_TIMEOUT_MS;
    QString label = QString::fromLatin1(DEFAULT_JOB_LABEL);
    QString processName = QString::fromLatin1(SENTREL_NAME);
    int jobTimeoutMs = DEFAULT_JOB_COMMAND_TIMEOUT_MS;
};
