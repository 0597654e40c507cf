#pragma once

#include <ctime>
#include <string>

const std::string USER_ACCESS_LOG_FILE_NAME = "userAccessLog.txt";

// The log of account changes made from the console, "userAccessLog.txt" in
// the log directory (mode 0600): one line per change,
// {yyyy-MM-dd hh:mm:ss.000,kind,"[user id]"} with the user id escaped as the
// message grammar quotes text. Every call opens and closes the file, on the
// caller's thread (the login controller calls on a thread of its own). The file
// is kept below a size bound by dropping its oldest lines, so the console's
// log reply stays bounded too.
class UserAccessLog
{
public:
    enum Kind
    {
        ACCOUNT_ADDED = 0,
        ACCOUNT_CHANGED = 1,
        ACCOUNT_DELETED = 2
    };

    static constexpr long DEFAULT_MAX_BYTES = 256 * 1024;

    // maxBytes: once the file grows past it, the oldest lines are dropped
    // until at most half of it is left.
    explicit UserAccessLog(long maxBytes = DEFAULT_MAX_BYTES);

    // Appends one entry, stamped now or with the time the change was made;
    // 0 when it was written, -1 when the kind is unknown or the file could
    // not be written.
    int write(int kind, const std::string &userId);
    int write(int kind, const std::string &userId, std::time_t when);
    // What went wrong with the file at the last write, for the event log:
    // an entry lost, or a foreign file moved aside; "" when nothing did.
    const std::string &lastTrouble() const { return m_trouble; }
    // Appends the file's lines to result, each without its line feed.
    void read(std::string &result);

    std::string getDateTime();
    // The entry time of a moment, local time, milliseconds always 000.
    static std::string formatDateTime(std::time_t time);

    std::string filePath() const;

private:
    void trim(int fd);

    long m_maxBytes;
    std::string m_trouble;
};
