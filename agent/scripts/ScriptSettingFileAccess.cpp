/*
 * Stores each script setting in its own numbered INI file and reads it back. Reading brings
 * numbers and event lists into range before they reach a ScriptSetting; writing flattens the
 * setting into key and value pairs, checks them all, and only then opens the file. Updates,
 * priority swaps and creation build on these two paths. Lists come from trying every possible
 * number and skipping the files that cannot be read, so no index is kept anywhere.
 */
#include "ScriptSettingFileAccess.h"

#include "ScriptLogger.h"

#include "CommonDirUtils.h"
#include "IniFile.h"
#include "ScriptSettingChecks.h"
#include "ScriptSettingFileAccessError.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

namespace {
// Credentials live in these files: owner only, the backup as well.
constexpr mode_t kFileMode = 0600;

using Values = std::vector<std::pair<const char *, std::string>>;

std::string number(int value)
{
    return std::to_string(value);
}

// The single list of what a file holds, used both for checking and for writing, so a key added
// here gets both. read needs a matching line of its own. Text becomes UTF-8, which makes the
// length limit count bytes, not characters.
Values valuesOf(const ScriptSetting &s)
{
    return {
        {SCRIPT_EXECUTION_SETTING_KEY_SCRIPT_NUM, number(s.getScriptNum())},
        {SCRIPT_EXECUTION_SETTING_KEY_SCRIPT_NAME, s.getScriptName().toStdString()},
        {SCRIPT_EXECUTION_SETTING_KEY_PROTOCOL, number(s.getProtocol())},
        {SCRIPT_EXECUTION_SETTING_KEY_HOSTNAME, s.getHostName().toStdString()},
        {SCRIPT_EXECUTION_SETTING_KEY_HOST_OS, number(s.getHostOS())},
        {SCRIPT_EXECUTION_SETTING_KEY_CHAR_SET, s.getCharSetName().toStdString()},
        {SCRIPT_EXECUTION_SETTING_KEY_GENERAL_USER_NAME,
         s.getEncryptedGeneralUserName().toStdString()},
        {SCRIPT_EXECUTION_SETTING_KEY_GENERAL_USER_PASS,
         s.getEncryptedGeneralUserPass().toStdString()},
        {SCRIPT_EXECUTION_SETTING_KEY_ADMIN_USER_NAME, s.getEncryptedAdminUserName().toStdString()},
        {SCRIPT_EXECUTION_SETTING_KEY_ADMIN_USER_PASS, s.getEncryptedAdminUserPass().toStdString()},
        {SCRIPT_EXECUTION_SETTING_KEY_MAX_RETRY, number(s.getMaxRetry())},
        {SCRIPT_EXECUTION_SETTING_KEY_CONNECTION_TIMEOUT, number(s.getConnectionTimeout())},
        {SCRIPT_EXECUTION_SETTING_KEY_SCRIPT_PATH, s.getScriptPath().toStdString()},
        {SCRIPT_EXECUTION_SETTING_KEY_SHUTDOWN_TIME, number(s.getShutdownTime())},
        {SCRIPT_EXECUTION_SETTING_KEY_ENABLED_EXEC_SHUTDOWN, number(s.getEnabledExecShutdown())},
        {SCRIPT_EXECUTION_SETTING_KEY_REGISTERED_EVENT_LIST, s.getEventListString().toStdString()},
        {SCRIPT_EXECUTION_SETTING_KEY_PRIORITY, number(s.getPriority())},
        {SCRIPT_EXECUTION_SETTING_KEY_VERSION, ScriptSettingFileAccess::SETTING_VERSION},
    };
}

// A line end, an end-of-file byte or a NUL would let a value (a name sent by
// a console) cut itself short or forge further keys in the file.
bool isStorable(const std::string &value)
{
    // The explicit length 4 makes the NUL part of the search set; without it the string would end
    // before the NUL.
    return value.size() <= size_t(ScriptSettingFileAccess::MAX_VALUE_LENGTH) &&
           value.find_first_of(std::string("\r\n\x1a\0", 4)) == std::string::npos;
}

// Checks every value before a file is opened for writing, so a bad one is refused without touching
// the disk.
void requireStorable(const ScriptSetting &setting)
{
    for (const auto &entry : valuesOf(setting)) {
        if (!isStorable(entry.second))
            throw ScriptSettingFileAccessError();
    }
}

// read and remove call this before building a path; write and swapPriority get the same check
// through read.
bool isValidNumber(int value)
{
    return value >= 1 && value <= ScriptSettingFileAccess::MAX_SETTINGS;
}

// Text that is no number, or one too large for int, gives 0. That lies within the ranges tested by
// inRange and clamped, so neither reports it: PROTOCOL=abc is quietly read as ProtocolNone.
int toInt(const QByteArray &text)
{
    return QString::fromUtf8(text).toInt(nullptr, 10);
}

// A stored number outside its enumeration (a hand-edited file) is read as
// the fallback, and said so.
int inRange(int value, bool (*valid)(long long), int fallback, const char *key, int n)
{
    if (valid(value))
        return value;
    // HOST_OS=9 in script3.ini is logged as "script3.ini: HOST_OS=9 out of range, read as 0".
    ScriptLogger::instance()->outputLog(
        QStringLiteral("script%1.ini: %2=%3 out of range, read as %4")
            .arg(n)
            .arg(QLatin1String(key))
            .arg(value)
            .arg(fallback));
    return fallback;
}

// A stored number outside what the console offers is held at the nearest
// bound, and said so.
int clamped(int value, int highest, const char *key, int n)
{
    // With a highest value of 9, a stored 12 becomes 9 and -3 becomes 0. Only the returned value
    // changes, not the file.
    const int held = value < 0 ? 0 : (value > highest ? highest : value);
    if (held != value)
        qWarning("script%d.ini: %s=%d out of range, read as %d", n, key, value, held);
    return held;
}

// Ids that are no event, and repeats, are left out of a stored event list.
QString eventList(const QString &stored, int n)
{
    // An empty list is valid and returns here without a warning.
    if (ScriptSettingChecks::isEventList(stored))
        return stored;
    QStringList kept;
    for (const QString &piece : stored.split(QLatin1Char(','))) {
        // isEventList accepts an empty string, so empty pieces need their own test. If 5 is in the
        // catalogue, "5,,5" is read as "5".
        if (ScriptSettingChecks::isEventList(piece) && !piece.isEmpty() && !kept.contains(piece))
            kept << piece;
    }
    const QString list = kept.join(QLatin1Char(','));
    // The stored text is cut to 200 characters to keep a damaged file from flooding the log.
    qWarning("script%d.ini: event list \"%s\" holds ids that are no event, read as \"%s\"", n,
             qPrintable(stored.left(200)), qPrintable(list));
    return list;
}
} // namespace

// Number 3 gives "script3.ini" in the settings directory. The range is not checked here; that is
// up to the caller.
std::string ScriptSettingFileAccess::filePath(int n)
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return dirs->concatPath(dirs->getIniDir(), "script" + number(n) + ".ini");
}

// Builds a setting only if every key asked for can be read; one missing key fails the whole read.
// SCRIPT_NUM comes from the file's contents and not from n, which is why readAllNumbered carries
// the file number separately. The VERSION key is written but not read.
ScriptSetting ScriptSettingFileAccess::read(int n)
{
    if (!isValidNumber(n))
        throw ScriptSettingFileAccessError();
    IniFile::fileinfo file;
    if (IniFile::open(filePath(n).c_str(), &file, kFileMode) != IniFile::RESULT_OK)
        throw ScriptSettingFileAccessError();

    // Reads one key into a fresh buffer of 4096 bytes. The returned array takes its size from
    // length and copies the bytes, so it outlives the buffer.
    auto value = [&file](const char *key) {
        std::vector<char> buffer(MAX_VALUE_LENGTH + 1);
        int length = MAX_VALUE_LENGTH;
        if (IniFile::readData(&file, SCRIPT_EXECUTION_SETTING_SECTION, key, buffer.data(),
                              &length) != IniFile::RESULT_OK)
            throw ScriptSettingFileAccessError();
        return QByteArray(buffer.data(), length);
    };

    ScriptSetting s;
    s.setScriptNum(toInt(value(SCRIPT_EXECUTION_SETTING_KEY_SCRIPT_NUM)));
    s.setScriptName(QString::fromUtf8(value(SCRIPT_EXECUTION_SETTING_KEY_SCRIPT_NAME)));
    // The range test comes before the cast, so only declared enumerators are stored.
    s.setProtocol(static_cast<ScriptSetting::Protocol>(
        inRange(toInt(value(SCRIPT_EXECUTION_SETTING_KEY_PROTOCOL)), &ScriptSetting::isProtocol,
                ScriptSetting::ProtocolNone, SCRIPT_EXECUTION_SETTING_KEY_PROTOCOL, n)));
    s.setHostName(QString::fromUtf8(value(SCRIPT_EXECUTION_SETTING_KEY_HOSTNAME)));
    s.setHostOS(static_cast<ScriptSetting::HostOS>(
        inRange(toInt(value(SCRIPT_EXECUTION_SETTING_KEY_HOST_OS)), &ScriptSetting::isHostOS,
                ScriptSetting::HostOSOther, SCRIPT_EXECUTION_SETTING_KEY_HOST_OS, n)));
    s.setCharSetName(QString::fromUtf8(value(SCRIPT_EXECUTION_SETTING_KEY_CHAR_SET)));
    s.setEncryptedGeneralUserName(value(SCRIPT_EXECUTION_SETTING_KEY_GENERAL_USER_NAME));
    s.setEncryptedGeneralUserPass(value(SCRIPT_EXECUTION_SETTING_KEY_GENERAL_USER_PASS));
    s.setEncryptedAdminUserName(value(SCRIPT_EXECUTION_SETTING_KEY_ADMIN_USER_NAME));
    s.setEncryptedAdminUserPass(value(SCRIPT_EXECUTION_SETTING_KEY_ADMIN_USER_PASS));
    s.setMaxRetry(clamped(toInt(value(SCRIPT_EXECUTION_SETTING_KEY_MAX_RETRY)),
                          ScriptSettingChecks::MAX_RETRY, SCRIPT_EXECUTION_SETTING_KEY_MAX_RETRY,
                          n));
    s.setConnectionTimeout(clamped(toInt(value(SCRIPT_EXECUTION_SETTING_KEY_CONNECTION_TIMEOUT)),
                                   ScriptSettingChecks::MAX_CONNECTION_TIMEOUT,
                                   SCRIPT_EXECUTION_SETTING_KEY_CONNECTION_TIMEOUT, n));
    s.setScriptPath(QString::fromUtf8(value(SCRIPT_EXECUTION_SETTING_KEY_SCRIPT_PATH)));
    s.setShutdownTime(clamped(toInt(value(SCRIPT_EXECUTION_SETTING_KEY_SHUTDOWN_TIME)),
                              ScriptSettingChecks::MAX_SHUTDOWN_TIME,
                              SCRIPT_EXECUTION_SETTING_KEY_SHUTDOWN_TIME, n));
    s.setEnabledExecShutdown(
        inRange(toInt(value(SCRIPT_EXECUTION_SETTING_KEY_ENABLED_EXEC_SHUTDOWN)),
                &ScriptSetting::isExecShutdownFlag, 0,
                SCRIPT_EXECUTION_SETTING_KEY_ENABLED_EXEC_SHUTDOWN, n));
    s.setEventListString(
        eventList(QString::fromUtf8(value(SCRIPT_EXECUTION_SETTING_KEY_REGISTERED_EVENT_LIST)), n));
    s.setPriority(toInt(value(SCRIPT_EXECUTION_SETTING_KEY_PRIORITY)));
    IniFile::close(&file);
    return s;
}

// Opens or creates the file, sets the keys one after another, and saves by closing. Callers run
// requireStorable first and turn false into their own reaction: write throws, create tries another
// number.
bool ScriptSettingFileAccess::writeKeys(const std::string &path, bool create,
                                        const ScriptSetting &setting)
{
    IniFile::fileinfo file;
    const int opened = create ? IniFile::create(path.c_str(), &file, kFileMode)
                              : IniFile::open(path.c_str(), &file, kFileMode);
    if (opened != IniFile::RESULT_OK)
        return false;
    for (const auto &entry : valuesOf(setting)) {
        if (IniFile::writeData(&file, SCRIPT_EXECUTION_SETTING_SECTION, entry.first,
                               entry.second.c_str()) != IniFile::RESULT_OK) {
            // Drop the changes: nothing of a refused setting reaches the file.
            IniFile::initFileInfo(&file);
            return false;
        }
    }
    // The save happens on close, so its result decides whether the write succeeded.
    return IniFile::close(&file) == IniFile::RESULT_OK;
}

void ScriptSettingFileAccess::write(const ScriptSetting &setting, bool keepRegisteredEvents)
{
    ScriptSetting updated = setting;
    // Reading first makes sure the setting exists, since a missing or unreadable file throws here,
    // and supplies the values to be kept.
    const ScriptSetting stored = read(setting.getScriptNum());
    // With a stored priority of 4, an incoming 0 leaves 4 in place and an incoming 2 replaces it.
    if (updated.getPriority() == 0)
        updated.setPriority(stored.getPriority());
    // The kept list has been through eventList, so ids dropped while reading also disappear from
    // the file with this write.
    if (keepRegisteredEvents)
        updated.setEventListString(stored.getEventListString());
    // The check follows the merge so that it covers exactly the values about to be written.
    requireStorable(updated);
    if (!writeKeys(filePath(setting.getScriptNum()), false, updated))
        throw ScriptSettingFileAccessError();
}

int ScriptSettingFileAccess::create(ScriptSetting &setting)
{
    // Checked once up front: an unstorable value would otherwise fail again under every free
    // number.
    requireStorable(setting);
    const QList<std::pair<int, ScriptSetting>> existing = readAllNumbered();
    // One above the highest priority in use: 1, 3 and 7 give 8, and an empty store gives 1. Gaps
    // are not filled. Starting at 1 also avoids 0, which write takes as a request to keep the
    // stored priority.
    int priority = 0;
    for (const auto &entry : existing)
        priority = std::max(priority, entry.second.getPriority());
    ++priority;

    // With readable files 1, 2 and 4, the new setting goes to 3. If writing there fails, the
    // search moves on to the next free number.
    for (int n = 1; n <= MAX_SETTINGS; ++n) {
        // Taken means a readable file of that number; an unreadable one is
        // replaced.
        const bool taken = std::any_of(existing.begin(), existing.end(),
                                       [n](const auto &entry) { return entry.first == n; });
        if (taken)
            continue;
        // Work on a copy, so the caller's object stays unchanged until a file has been saved.
        ScriptSetting created = setting;
        created.setScriptNum(n);
        created.setPriority(priority);
        const std::string path = filePath(n);
        if (!writeKeys(path, true, created)) {
            if (IniFile::checkFile(path.c_str()) == 0) {
                // create made it empty; leave no empty file behind.
                ::unlink(path.c_str());
            }
            continue;
        }
        setting.setScriptNum(n);
        setting.setPriority(priority);
        return n;
    }
    // Reached when every number is either taken or could not be written.
    throw ScriptSettingFileAccessError();
}

// Tries all numbers in ascending order, so the result is sorted by file number and gaps do not end
// the search.
QList<std::pair<int, ScriptSetting>> ScriptSettingFileAccess::readAllNumbered()
{
    QList<std::pair<int, ScriptSetting>> settings;
    for (int n = 1; n <= MAX_SETTINGS; ++n) {
        // A file that cannot be read is skipped, so one damaged setting does not hide the others.
        try {
            settings.append({n, read(n)});
        } catch (const ScriptSettingFileAccessError &) {
        }
    }
    return settings;
}

QList<ScriptSetting> ScriptSettingFileAccess::readAll()
{
    QList<ScriptSetting> settings;
    for (const auto &entry : readAllNumbered())
        settings.append(entry.second);
    return settings;
}

// Reports an invalid number by returning false, where read would throw.
bool ScriptSettingFileAccess::remove(int n)
{
    if (!isValidNumber(n))
        return false;
    // The backup holds the same credentials: it goes too, after any save
    // of the file still queued.
    return IniFile::remove(filePath(n).c_str()) == IniFile::RESULT_OK;
}

// Both settings are read before either is written, so a missing one throws while both files are
// still untouched. Priorities 2 and 5 end up as 5 and 2.
void ScriptSettingFileAccess::swapPriority(int first, int second)
{
    ScriptSetting a = read(first);
    ScriptSetting b = read(second);
    const int priority = a.getPriority();
    a.setPriority(b.getPriority());
    b.setPriority(priority);
    // False, because the object already carries the event list that was just read.
    write(a, false);
    write(b, false);
}

QList<ScriptSetting> ScriptSettingFileAccess::readPrioritySortedList()
{
    QList<ScriptSetting> settings = readAll();
    // The stable sort keeps settings of equal priority in file number order, so the running order
    // stays the same from call to call.
    std::stable_sort(settings.begin(), settings.end(),
                     [](const ScriptSetting &x, const ScriptSetting &y) {
                         return x.getPriority() < y.getPriority();
                     });
    return settings;
}

QList<ScriptSetting> ScriptSettingFileAccess::readPrioritySortedListOrNone()
{
    try {
        // The class has no state, so a temporary object is enough for this static method.
        return ScriptSettingFileAccess().readPrioritySortedList();
    } catch (const ScriptSettingFileAccessError &) {
        return {};
    }
}
