#pragma once

#include <QFileInfoList>
#include <QStringList>

#include <string>

class QDateTime;

// Date-key arithmetic, small file operations, folder clean-up and folder
// archiving for the log output. A key is "yyyy-MM-dd hh:mm:ss.zzz" in local
// time, a date "yyyy-MM-dd"; both are UTF-8 texts. Text that does not match
// its format reads as an invalid time, which formats as "".
class OutputLogCommon
{
public:
    static constexpr const char *KEY_FORMAT = "yyyy-MM-dd hh:mm:ss.zzz";
    static constexpr const char *DATE_FORMAT = "yyyy-MM-dd";

    static OutputLogCommon *instance();

    // Calendar days (29 February and year ends included); n may be negative.
    std::string getAddDate(const std::string &date, int n);
    // The key's day moved by n days, as a date.
    std::string getAddDateTime(const std::string &key, int n);
    std::string getAddMSecTime(const std::string &key, int ms);
    std::string getDate(const std::string &key);
    // The parts before the first blank are equal.
    bool checkSameDate(const std::string &a, const std::string &b);
    // a is the same time as b or later.
    bool checkPastTime(const std::string &a, const std::string &b);
    // Days from a to b, positive when b is later; 0 when either is invalid.
    int getDays(const std::string &a, const std::string &b);
    // Milliseconds from the key to now, positive for a past key; 0 for "".
    long long getMSec(const std::string &key);
    std::string getCurTime();

    bool isFileExist(const std::string &path);
    // Only when from exists and to does not.
    void renameFile(const std::string &from, const std::string &to);
    void eraseFile(const std::string &path);
    std::string getFileName(const std::string &path);
    std::string getFilePath(const std::string &path);
    // Removes the non-hidden entries matching the filters (letter case ignored).
    void deleteDirectoryFiles(const std::string &folder, const QStringList &filters);
    // The same with one filter, then the folder itself when it is empty.
    void deleteDirectory(const std::string &folder, const std::string &filter);
    // Packs the folder into the archive; the archive gets the given mode.
    bool createArchiveZipFolder(const std::string &folder, const std::string &archive,
                                unsigned mode = 0644);

    // The non-hidden entries of a folder matching the name filters, letter
    // case ignored; none when the folder does not exist.
    static QFileInfoList listEntries(const std::string &folder, const QStringList &filters);

    static QDateTime readKey(const std::string &key);
    static QDateTime readDate(const std::string &date);
    // The key's date and time of day as written, with no time zone (UTC spec):
    // enough to compare keys and take their dates, and free of the time-zone
    // lookup that a local time costs per key.
    static QDateTime readWallClock(const std::string &key);

private:
    OutputLogCommon() = default;
};
