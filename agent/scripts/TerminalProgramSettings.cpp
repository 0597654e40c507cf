/*
 * Starts from the default paths and replaces each one for which the settings file gives a value
 * beginning with "/". An absent file or a failed read ends the constructor early, with the
 * defaults in place.
 */
#include "TerminalProgramSettings.h"

#include "ScriptLogger.h"
#include "SettingFileAccess.h"

#include <map>
#include <string>

namespace {
// Changes *path only for a value that is present and absolute: "ssh" for the first key brings a
// warning and leaves /usr/bin/ssh.
void take(const std::map<std::string, std::string> &values, const char *key, QString *path)
{
    const auto found = values.find(key);
    if (found == values.end())
        return;
    const QString value = QString::fromStdString(found->second);
    if (value.startsWith(QLatin1Char('/')))
        *path = value;
    else
        qWarning("%s: %s is not an absolute path; using %s", ScriptLogger::SCRIPT_LOGGER_FILE_NAME,
                 key, qUtf8Printable(*path));
}
} // namespace

TerminalProgramSettings::TerminalProgramSettings()
{
    SettingFileAccess access;
    // Here 0 stands for an existing file; any other result skips the read.
    if (access.isFileExists(ScriptLogger::SCRIPT_LOGGER_FILE_NAME) != 0)
        return;
    std::map<std::string, std::string> values = {{KEY_SSH_PATH, DEFAULT_SSH_PATH},
                                                 {KEY_TELNET_PATH, DEFAULT_TELNET_PATH},
                                                 {KEY_SHELL_PATH, DEFAULT_SHELL_PATH}};
    if (!access.readFileDataOrDefault(ScriptLogger::SCRIPT_LOGGER_FILE_NAME,
                                      GROUP_TERMINAL_PROGRAM_PARAM, &values))
        return;
    take(values, KEY_SSH_PATH, &m_sshPath);
    take(values, KEY_TELNET_PATH, &m_telnetPath);
    take(values, KEY_SHELL_PATH, &m_shellPath);
}
