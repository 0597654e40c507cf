#pragma once

#include <QString>

// The programs the script terminals run. The agent runs as root, so they are
// absolute paths, never looked up through PATH. Defaults are the system's
// clients; [TERMINAL_PROGRAM_PARAM] of ScriptExecutionController.ini may name
// others (read when the file exists, never created). A value that is not an
// absolute path is ignored with a warning.
class TerminalProgramSettings
{
public:
    static constexpr const char *GROUP_TERMINAL_PROGRAM_PARAM = "TERMINAL_PROGRAM_PARAM";
    static constexpr const char *KEY_SSH_PATH = "SSH_PATH";
    static constexpr const char *KEY_TELNET_PATH = "TELNET_PATH";
    static constexpr const char *KEY_SHELL_PATH = "SHELL_PATH";
    static constexpr const char *DEFAULT_SSH_PATH = "/usr/bin/ssh";
    static constexpr const char *DEFAULT_TELNET_PATH = "/usr/bin/telnet";
    static constexpr const char *DEFAULT_SHELL_PATH = "/bin/bash";

    // Reads the settings file.
    TerminalProgramSettings();

    QString sshPath() const { return m_sshPath; }
    QString telnetPath() const { return m_telnetPath; }
    QString shellPath() const { return m_shellPath; }

private:
    QString m_sshPath = QString::fromLatin1(DEFAULT_SSH_PATH);
    QString m_telnetPath = QString::fromLatin1(DEFAULT_TELNET_PATH);
    QString m_shellPath = QString::fromLatin1(DEFAULT_SHELL_PATH);
};
