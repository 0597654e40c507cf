/*
 * Keeps a size-bounded log of account changes, one line per entry. Writing formats an entry,
 * appends it through a descriptor from OwnedLogFile and then trims the file, which replaces an
 * oversized one with a copy of its newest lines. Reading returns the entries joined together.
 * m_trouble carries a description of what went wrong in the latest attempted write.
 */
#include "UserAccessLog.h"

#include "CommonDirUtils.h"
#include "EscapeSequence.h"
#include "MessageGrammar.h"
#include "OwnedLogFile.h"

#include <QDebug>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr mode_t LOG_FILE_MODE = 0600;

// A write may take only part of the data, so the loop resumes at done. A return of 0 counts as
// failure, otherwise the loop could spin forever.
bool writeAll(int fd, const std::string &data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Appends to *data and may leave a partial result there on failure, so callers must check the
// return value.
bool readAll(int fd, std::string *data)
{
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        data->append(buffer, size_t(n));
    }
}
} // namespace

UserAccessLog::UserAccessLog(long maxBytes) : m_maxBytes(maxBytes) {}

std::string UserAccessLog::filePath() const
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return dirs->concatPath(dirs->getLogDir(), USER_ACCESS_LOG_FILE_NAME);
}

std::string UserAccessLog::formatDateTime(std::time_t time)
{
    struct tm local;
    if (!::localtime_r(&time, &local))
        return std::string();
    char text[64];
    // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 print as 2024-01.
    // The milliseconds are fixed at 000 because time_t is formatted in whole seconds.
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d.000", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string UserAccessLog::getDateTime()
{
    // The agent's clock, as its other logs stamp their entries: time() reads
    // a coarser one that stays in the last second for a few milliseconds
    // after a new one has begun.
    return formatDateTime(std::time_t(GetNowTime() / 1000));
}

int UserAccessLog::write(int kind, const std::string &userId)
{
    // The agent's clock, as its other logs stamp their entries.
    return write(kind, userId, std::time_t(GetNowTime() / 1000));
}

int UserAccessLog::write(int kind, const std::string &userId, std::time_t when)
{
    // An unknown kind is refused before the file or m_trouble is touched.
    if (kind != ACCOUNT_ADDED && kind != ACCOUNT_CHANGED && kind != ACCOUNT_DELETED)
        return -1;
    const std::string line = "{" + formatDateTime(when) + "," + std::to_string(kind) + "," +
                             EscapeSequence::encode("[" + userId + "]") + "}\n";

    // The log directory is world-writable: only a file of our own is used.
    std::string movedAside;
    const int fd = OwnedLogFile::openForAppend(filePath(), LOG_FILE_MODE, &movedAside);
    // Assigned on every attempt, so a clean write clears the previous text; a failed write below
    // replaces the moved-aside message.
    m_trouble = movedAside.empty() ? std::string()
                                   : "log file " + filePath() +
                                         " was not the agent's own; moved aside to " + movedAside;
    bool ok = fd >= 0;
    if (ok) {
        // An older file may carry a wider mode.
        ok = ::fchmod(fd, LOG_FILE_MODE) == 0 && writeAll(fd, line);
        // The entry is already in the file, so a failed trim does not change the result. Trimming
        // must come last: after its rename, fd still refers to the replaced file.
        if (ok)
            trim(fd);
        if (::close(fd) != 0)
            ok = false;
    }
    if (!ok) {
        std::fprintf(stderr, "Sentrel: account log %s cannot be written; the entry is lost\n",
                     filePath().c_str());
        qWarning("UserAccessLog: %s cannot be written; the entry is lost", filePath().c_str());
        m_trouble = "account log " + filePath() + " could not be written; an entry is lost";
    }
    return ok ? 0 : -1;
}

void UserAccessLog::trim(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size <= m_maxBytes)
        return;
    const int in = OwnedLogFile::openForRead(filePath());
    std::string content;
    const bool loaded = in >= 0 && readAll(in, &content);
    if (in >= 0)
        ::close(in);
    if (!loaded)
        return;

    // Keep the newest whole lines that fit in half the bound (the newest one
    // always), so trimming happens rarely.
    size_t start = content.size();
    const size_t keep = size_t(m_maxBytes / 2);
    while (start > 0) {
        // Searching from start - 2 skips the newline that ends the line being examined. With
        // m_maxBytes 8 and "aa\nbbb\ncc\n" (10 bytes), keep is 4: start moves from 10 to 7, then
        // the line at 3 would make 7 bytes, so only "cc\n" stays.
        const size_t newline = start >= 2 ? content.rfind('\n', start - 2) : std::string::npos;
        const size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
        if (start != content.size() && content.size() - lineStart > keep)
            break;
        start = lineStart;
    }

    // The copy is made beside the log so that rename can replace it in one step; until then the
    // old file stays complete. mkostemp fills in the X characters in place.
    std::string temp = filePath() + ".XXXXXX";
    const int out = ::mkostemp(&temp[0], O_CLOEXEC);
    if (out < 0)
        return;
    bool ok = ::fchmod(out, LOG_FILE_MODE) == 0 && writeAll(out, content.substr(start)) &&
              ::fsync(out) == 0;
    if (::close(out) != 0)
        ok = false;
    if (!ok || ::rename(temp.c_str(), filePath().c_str()) != 0) {
        ::unlink(temp.c_str());
        qWarning("UserAccessLog: %s could not be shortened", filePath().c_str());
    }
}

// Appends to result without clearing it, and leaves it unchanged when the file cannot be opened or
// read. Newlines are dropped: "{a}\n{b}\n" gives "{a}{b}".
void UserAccessLog::read(std::string &result)
{
    const int fd = OwnedLogFile::openForRead(filePath());
    if (fd < 0)
        return;
    std::string content;
    const bool loaded = readAll(fd, &content);
    ::close(fd);
    if (!loaded)
        return;
    size_t begin = 0;
    while (begin < content.size()) {
        size_t end = content.find('\n', begin);
        // A last line without a newline is still returned.
        if (end == std::string::npos)
            end = content.size();
        result.append(content, begin, end - begin);
        begin = end + 1;
    }
}
