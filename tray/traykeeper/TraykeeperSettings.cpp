/*
 * Fills a table with defaults, lets the settings file overwrite it, and turns the strings into
 * typed members. Before load() runs, the getters return the defaults set in the class. Each time
 * value is checked by itself, so a bad entry costs only that entry its setting.
 */
#include "TraykeeperSettings.h"

#include "SettingFileAccess.h"

#include <map>
#include <string>

void TraykeeperSettings::load()
{
    // Each key read below needs an entry here, because operator[] would quietly supply an empty
    // string for a missing one.
    std::map<std::string, std::string> values = {
        {"VERSION", "1.0.0"},
        {KEY_TRAY_GROUP, DEFAULT_TRAY_GROUP},
        {KEY_AGENT_REPLY_TIMEOUT, std::to_string(DEFAULT_AGENT_REPLY_TIMEOUT_MS)},
        {KEY_COUNTDOWN_REPLY_TIMEOUT, std::to_string(DEFAULT_COUNTDOWN_REPLY_TIMEOUT_MS)},
        {KEY_JOB_LABEL, DEFAULT_JOB_LABEL},
        {KEY_AGENT_PROCESS_NAME, SENTREL_NAME},
        {KEY_JOB_COMMAND_TIMEOUT, std::to_string(DEFAULT_JOB_COMMAND_TIMEOUT_MS)},
    };
    SettingFileAccess access;
    if (!access.readFileDataOrDefault(FILE_NAME, SECTION, &values))
        qWarning("Traykeeper: %s could not be read; using the defaults", FILE_NAME);
    group = QString::fromStdString(values[KEY_TRAY_GROUP]).trimmed();
    // The default is passed as the maximum too, so the file can shorten this wait but not lengthen
    // it: 5000 is kept, 700000 becomes 600000.
    agentTimeoutMs = readTimeout(values[KEY_AGENT_REPLY_TIMEOUT], KEY_AGENT_REPLY_TIMEOUT,
                                 DEFAULT_AGENT_REPLY_TIMEOUT_MS, DEFAULT_AGENT_REPLY_TIMEOUT_MS);
    countdownTimeoutMs =
        readTimeout(values[KEY_COUNTDOWN_REPLY_TIMEOUT], KEY_COUNTDOWN_REPLY_TIMEOUT,
                    DEFAULT_COUNTDOWN_REPLY_TIMEOUT_MS, DEFAULT_COUNTDOWN_REPLY_TIMEOUT_MS);
    label = QString::fromStdString(values[KEY_JOB_LABEL]).trimmed();
    processName = QString::fromStdString(values[KEY_AGENT_PROCESS_NAME]).trimmed();
    // The group and the label may stay empty, but a blank program name is replaced by the default.
    if (processName.isEmpty())
        processName = QString::fromLatin1(SENTREL_NAME);
    jobTimeoutMs = readTimeout(values[KEY_JOB_COMMAND_TIMEOUT], KEY_JOB_COMMAND_TIMEOUT,
                               DEFAULT_JOB_COMMAND_TIMEOUT_MS, DEFAULT_JOB_COMMAND_TIMEOUT_MS);
}

int TraykeeperSettings::readTimeout(const std::string &text, const char *key, int fallback,
                                    int maximum)
{
    bool ok = false;
    // Text that is not a whole decimal number, or does not fit an int, leaves ok false. So "30s",
    // "0" and "99999999999" all give the fallback, and only a readable number that is too large is
    // cut to the maximum.
    const int value = QString::fromStdString(text).toInt(&ok, 10);
    if (!ok || value <= 0) {
        qWarning("Traykeeper: %s=%s is not a time in milliseconds; using %d", key, text.c_str(),
                 fallback);
        return fallback;
    }
    if (value > maximum) {
        qWarning("Traykeeper: %s=%d is longer than %d; using %d", key, value, maximum, maximum);
        return maximum;
    }
    return value;
}
