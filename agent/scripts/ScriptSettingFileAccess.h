#pragma once

#include "ScriptSetting.h"

#include <QList>

#include <string>
#include <utility>

// The store of the shutdown script settings: setting N lives in
// "script<N>.ini" in the settings directory, N from 1 to 20. The files hold
// the encrypted credentials, so they and their ".back" copies are owner-only
// (0600). Stateless: every operation works on the files as they are. Every
// failure throws ScriptSettingFileAccessError.
class ScriptSettingFileAccess
{
public:
    static constexpr const char *SETTING_VERSION = "1.0.0";
    static constexpr int MAX_SETTINGS = 20;
    // A stored value must fit the reader's 4096-byte area with its
    // terminator; longer values are refused on write and fail a read.
    static constexpr int MAX_VALUE_LENGTH = 4095;

    ScriptSetting read(int number);
    // Replaces the stored values of an existing setting. Priority 0 keeps the
    // stored priority; keepRegisteredEvents keeps the stored event list.
    void write(const ScriptSetting &setting, bool keepRegisteredEvents);
    // Stores a new setting under the lowest number without a readable
    // setting, last in the running order; sets both into the caller's object.
    int create(ScriptSetting &setting);
    QList<ScriptSetting> readAll();
    // Deletes the file and its backup; true when the file was deleted.
    bool remove(int number);
    void swapPriority(int first, int second);
    QList<ScriptSetting> readPrioritySortedList();
    // The same, or no settings when the store cannot be read: for callers
    // that only pick scripts to run or list.
    static QList<ScriptSetting> readPrioritySortedListOrNone();

    static std::string filePath(int number);

private:
    // Readable settings with the number of the file each came from.
    QList<std::pair<int, ScriptSetting>> readAllNumbered();
    // Writes every key into an open file and saves it; false when a key was
    // refused or the save failed (nothing is saved then).
    static bool writeKeys(const std::string &path, bool create, const ScriptSetting &setting);
};
