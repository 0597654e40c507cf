#include "LogDB.h"

#include "LocalTimeBatch.h"
#include "LogDBWriter.h"
#include "LogDayFile.h"
#include "LogSelection.h"
#include "MessageGrammar.h"
#include "OwnedLogFile.h"

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Day files live in the log directory, which everybody may write to; they
// are opened as the agent's own files only (OwnedLogFile).
constexpr mode_t kDayFileMode = 0644;

// What the stop of the process may still wait for (LogDBWriter::limitStop).
std::atomic<unsigned long long> g_queuedEntries{0};
std::atomic<unsigned long long> g_settledEntries{0};

void settle(size_t count)
{
    g_settledEntries += count;
    g_queuedEntries -= count;
}
} // namespace

unsigned long long LogDB::UnwrittenCount()
{
    return g_queuedEntries.load();
}

unsigned long long LogDB::SettledCount()
{
    return g_settledEntries.load();
}

LogDB::LogDB(const std::string &prefix, int readWaitMs)
    : m_prefix(prefix), m_readWaitMs(readWaitMs),
      m_queue(std::make_unique<Que<std::string>>(QUEUE_CAPACITY))
{
}

LogDB::LogDB(const LogDB &other)
    : m_append(other.m_append.load()), m_prefix(other.m_prefix), m_extension(other.m_extension),
      m_readWaitMs(other.m_readWaitMs),
      m_queue(std::make_unique<Que<std::string>>(
          other.m_queue->capacity() > 0 ? other.m_queue->capacity() : QUEUE_CAPACITY)),
      m_noticeFormat(other.m_noticeFormat), m_noticeSink(other.m_noticeSink)
{
}

LogDB &LogDB::Copy(const LogDB &other)
{
    if (this == &other)
        return *this;
    m_prefix = other.m_prefix;
    m_extension = other.m_extension;
    m_append = other.m_append.load();
    m_readWaitMs = other.m_readWaitMs;
    m_noticeFormat = other.m_noticeFormat;
    m_noticeSink = other.m_noticeSink;
    settle(size_t(m_queue->count())); // dropped with the queue
    m_queue = std::make_unique<Que<std::string>>(
        other.m_queue->capacity() > 0 ? other.m_queue->capacity() : QUEUE_CAPACITY);
    return *this;
}

LogDB &LogDB::operator=(const LogDB &other)
{
    return Copy(other);
}

LogDB::~LogDB()
{
    if (LogDBWriter *writer = LogDBWriter::installed()) {
        writer->forget(this);
        // Removals left wait for the next start: the entries come first.
        WriteQueued();
        writer->forget(this); // should the last write have woken it again
    }
    settle(size_t(m_queue->count())); // dropped with the store
    CloseOutputStream();
    CloseInputStream();
    std::free(m_lineBuffer);
}

void LogDB::EnableAppend()
{
    m_append = true;
}

void LogDB::DisableAppend()
{
    m_append = false;
}

bool LogDB::Append(long long time, const std::string &text)
{
    if (!m_append)
        return true;
    std::string line = DatetimeString(time);
    line += ',';
    const size_t textStart = line.size();
    line += text;
    // A line break in the text would let one entry pose as another.
    std::replace(line.begin() + textStart, line.end(), '\n', ' ');
    std::replace(line.begin() + textStart, line.end(), '\r', ' ');
    // Counted before it is queued, so the writer can never settle it first.
    ++g_queuedEntries;
    const bool queued = m_queue->Enque(line);
    if (!queued) {
        --g_queuedEntries;
        noteRefused(line);
    }
    if (LogDBWriter *writer = LogDBWriter::installed()) {
        writer->wake(this);
        return queued;
    }
    return FlushBuffer();
}

bool LogDB::Append(const std::string &text)
{
    return Append(GetNowTime(), text);
}

bool LogDB::FlushBuffer()
{
    if (!m_storeLock.tryLock())
        return false;
    for (;;) {
        writeTaken();
        m_storeLock.unlock();
        // The writer's thread comes back to this store in its turn, after
        // the other stores with entries had theirs. Without one, a writer
        // that queued after our take found the lock held and gave up: take
        // its line too unless someone else now owns the store.
        if (LogDBWriter::installed() || m_queue->count() == 0 || !m_storeLock.tryLock())
            return true;
    }
}

void LogDB::writeTaken()
{
    // Entries refused so far were refused behind the ones queued now, which
    // no other thread can take meanwhile: their notice goes after them.
    int count;
    {
        QMutexLocker locker(&m_refusedLock);
        if (m_refusedSinceWritten > 0) {
            if (m_refusedPending == 0 || m_refusedSince < m_refusedPendingSince)
                m_refusedPendingSince = m_refusedSince;
            m_refusedPending += m_refusedSinceWritten;
            m_refusedSinceWritten = 0;
        }
        count = m_queue->count();
    }
    std::vector<std::string> lines;
    lines.reserve(size_t(std::max(0, count)));
    std::string line;
    while (int(lines.size()) < count && m_queue->Deque(line))
        lines.push_back(std::move(line));
    // The entries of one day that wait together go in one write, so a
    // backlog costs one write per day file, not one per entry.
    bool written = false;
    for (size_t first = 0; first < lines.size();) {
        const std::string date = ExtractDate(lines[first]);
        size_t end = first + 1;
        while (end < lines.size() && ExtractDate(lines[end]) == date)
            ++end;
        bool open = OpenOutputStream(date);
        // What was lost before these entries (or found in the way of their
        // file) is noted ahead of them, once their file takes entries. A
        // sink is told only once an entry was written: a file that opens
        // may still fail every write.
        if (open && !m_noticeSink && (m_lostSinceWritten > 0 || !m_notices.empty())) {
            writeNotices();
            open = OpenOutputStream(date);
        }
        std::string chunk = lines[first];
        for (size_t i = first + 1; i < end; ++i)
            chunk += '\n' + lines[i];
        if (!open || !writeLine(chunk)) {
            for (size_t i = first; i < end; ++i)
                noteLost(lines[i]); // a later day may still reach its file
            CloseOutputStream();
        } else {
            written = true;
            noteWritten();
        }
        settle(end - first);
        first = end;
    }
    if (written && (m_refusedPending > 0 || (m_noticeSink && noticesWaiting())))
        writeNotices();
}

std::vector<std::string> LogDB::Select(long long from, long long to)
{
    std::vector<std::string> result;
    FlushBuffer();
    if (from >= to)
        return result;
    if (!takeStoreForReading())
        return result;
    walkDays(
        from, to,
        [&](const std::shared_ptr<LogDayFile> &, uint64_t, const std::string &line, long long) {
            result.push_back(line);
            return true;
        });
    releaseStore();
    return result;
}

bool LogDB::SelectPositions(long long from, long long to, const EntryCheck &check,
                            LogSelection *selection)
{
    FlushBuffer();
    if (from >= to)
        return true;
    // A store that stayed busy is a failed search: an empty one would tell
    // the console there is nothing in the range.
    if (!takeStoreForReading())
        return false;
    bool failed = false;
    walkDays(from, to,
             [&](const std::shared_ptr<LogDayFile> &file, uint64_t offset, const std::string &line,
                 long long time) {
                 const Take take = check(line, time);
                 if (take == Take::Keep)
                     selection->add(file, offset, uint32_t(line.size()));
                 failed = take == Take::Fail;
                 return !failed;
             });
    releaseStore();
    selection->shrink();
    return !failed;
}

bool LogDB::walkDays(long long from, long long to, const EntryVisit &visit)
{
    // The zone is looked up once for the whole walk, not for every entry.
    LocalTimeBatch batch;
    // Walk calendar days: a fixed 24 hours would skip a day or visit one
    // twice across a summer-time change. The names carry no year, so the walk
    // ends at to's day (by date, not by name: a range of a year ends on the
    // name it started with) or when a name comes round again.
    const QDate end = localDate(to);
    std::set<std::string> visited;
    bool going = true;
    for (QDate day = localDate(from); going && day.isValid(); day = day.addDays(1)) {
        const std::string date = dayName(day);
        if (!visited.insert(date).second)
            break;
        if (const std::shared_ptr<LogDayFile> file = openDayFile(date))
            going = walkDayFile(file, from, to, visit);
        if (day == end)
            break;
    }
    return going;
}

bool LogDB::walkDayFile(const std::shared_ptr<LogDayFile> &file, long long from, long long to,
                        const EntryVisit &visit)
{
    // Read in blocks; a line may span two of them. A last line without its
    // line feed is a torn write, not an entry.
    constexpr size_t kBlock = 64 * 1024;
    std::vector<char> block(kBlock);
    std::string line;
    std::string pending;
    uint64_t position = 0;  // of the block in the file
    uint64_t lineStart = 0; // of pending's first byte
    for (;;) {
        const ssize_t n = file->readAt(off_t(position), block.data(), block.size());
        if (n <= 0)
            return true;
        size_t begin = 0;
        for (;;) {
            const void *found = std::memchr(block.data() + begin, '\n', size_t(n) - begin);
            if (!found)
                break;
            const size_t newline = size_t(static_cast<const char *>(found) - block.data());
            line.assign(pending);
            line.append(block.data() + begin, newline - begin);
            pending.clear();
            const uint64_t offset = lineStart;
            lineStart = position + newline + 1;
            begin = newline + 1;

            char *cursor = line.data();
            parameter values[2];
            if (Parse(&cursor, "%t,", values, nullptr) != 0 || values[0].type != PARAM_TIME)
                continue;
            const long long time = values[0].value.number;
            // Entries are in the order written, which is not the order of
            // their stamps once the clock has been set back: the whole file
            // is looked at, not only up to the first entry past the range.
            if (time < from || time >= to)
                continue;
            if (!visit(file, offset, line, time))
                return false;
        }
        pending.append(block.data() + begin, size_t(n) - begin);
        position += uint64_t(n);
    }
}

std::shared_ptr<LogDayFile> LogDB::openDayFile(const std::string &date)
{
    auto file = std::make_shared<LogDayFile>(m_prefix + date + m_extension);
    if (!file->isOpen())
        return nullptr;
    for (auto held = m_heldDayFiles.begin(); held != m_heldDayFiles.end();) {
        if (held->second.expired())
            held = m_heldDayFiles.erase(held);
        else
            ++held;
    }
    const auto held = m_heldDayFiles.find(date);
    if (held != m_heldDayFiles.end()) {
        std::shared_ptr<LogDayFile> shared = held->second.lock();
        if (shared && shared->sameFileAs(*file))
            return shared;
    }
    m_heldDayFiles[date] = file;
    return file;
}

bool LogDB::SelectDate(long long from, long long to, std::vector<std::string> &out)
{
    std::string line;
    while (readLine(line)) {
        char *cursor = line.data();
        parameter values[2];
        if (Parse(&cursor, "%t,", values, nullptr) != 0 || values[0].type != PARAM_TIME)
            continue;
        const long long time = values[0].value.number;
        if (time >= from && time < to)
            out.push_back(line);
    }
    return true;
}

std::vector<std::string> LogDB::Dump(long long time)
{
    std::vector<std::string> result;
    FlushBuffer();
    if (!takeStoreForReading())
        return result;
    if (OpenInputStream(DateString(time)))
        DumpDate(result);
    CloseInputStream();
    releaseStore();
    return result;
}

bool LogDB::DumpDate(std::vector<std::string> &out)
{
    std::string line;
    while (readLine(line))
        out.push_back(line);
    return true;
}

int LogDB::Truncate(long long base, int days)
{
    // The stop's time is for the entries; the next start removes the files.
    if (LogDBWriter::processStops())
        return 0;
    if (LogDBWriter *writer = LogDBWriter::installed()) {
        {
            QMutexLocker locker(&m_truncateLock);
            m_truncatePending = true;
            m_truncateAsked = true;
            m_truncateBase = base;
            m_truncateDays = days;
        }
        writer->wakeForTruncation(this);
        return 0;
    }
    if (!m_storeLock.tryLock())
        return -1;
    const QDate baseDay = localDate(base);
    if (baseDay.isValid())
        truncateFrom(baseDay.addDays(-1), days);
    releaseStore();
    return 0;
}

bool LogDB::WriteQueued()
{
    FlushBuffer();
    QMutexLocker locker(&m_truncateLock);
    return m_truncatePending;
}

bool LogDB::TruncateQueued()
{
    {
        QMutexLocker locker(&m_truncateLock);
        if (!m_truncatePending)
            return false;
    }
    // A store a reader holds is trimmed when the reader lets it go: the
    // reader may be waiting for this thread's entries.
    if (!m_storeLock.tryLock())
        return false;
    long long base = 0;
    int days = 0;
    bool asked;
    {
        QMutexLocker locker(&m_truncateLock);
        asked = m_truncateAsked;
        m_truncateAsked = false;
        base = m_truncateBase;
        days = m_truncateDays;
    }
    if (asked) {
        const QDate baseDay = localDate(base);
        m_removals = baseDay.isValid() ? dayFilesFrom(baseDay.addDays(-1), days)
                                       : std::vector<std::string>();
    }
    // On a slow disk every removal may take long: a slice holds the other
    // logs for one removal, or for what fits in a short time.
    const auto sliceEnd =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(REMOVAL_SLICE_MS);
    while (!m_removals.empty()) {
        removeDayFile(m_removals.back());
        m_removals.pop_back();
        if (std::chrono::steady_clock::now() >= sliceEnd)
            break;
    }
    bool left;
    {
        QMutexLocker locker(&m_truncateLock);
        m_truncatePending = m_truncateAsked || !m_removals.empty();
        left = m_truncatePending;
    }
    // The writer comes back for the rest behind the other stores' entries.
    m_storeLock.unlock();
    return left;
}

int LogDB::Delete()
{
    if (!m_storeLock.tryLock())
        return -1;
    const QDate today = localDate(GetNowTime());
    if (today.isValid())
        truncateFrom(today, DELETE_DAYS);
    releaseStore();
    return 0;
}

std::vector<std::string> LogDB::dayFilesFrom(const QDate &first, int days)
{
    std::set<std::string> doomed;
    QDate day = first;
    for (int i = 0; i < days; ++i, day = day.addDays(-1)) {
        const std::string date = dayName(day);
        // Passing 28 February of a common year also passes the 29 February
        // file of an earlier leap year. In a leap year that file is this
        // year's own day and goes only when the walk reaches it.
        if (date == "0228" && !QDate::isLeapYear(day.year()))
            doomed.insert("0229");
        doomed.insert(date);
    }
    std::vector<std::string> found;
    if (doomed.empty())
        return found;
    // One listing of the folder finds the few day files there are, rather
    // than one removal per day of the term, present or not.
    const size_t slash = m_prefix.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : m_prefix.substr(0, slash);
    const std::string name = slash == std::string::npos ? m_prefix : m_prefix.substr(slash + 1);
    DIR *listing = ::opendir(folder.c_str());
    if (!listing)
        return found;
    while (const dirent *entry = ::readdir(listing)) {
        const std::string file = entry->d_name;
        if (file.size() != name.size() + 4 + m_extension.size() || file.rfind(name, 0) != 0 ||
            file.compare(file.size() - m_extension.size(), m_extension.size(), m_extension) != 0)
            continue;
        const std::string date = file.substr(name.size(), 4);
        if (doomed.count(date))
            found.push_back(date);
    }
    ::closedir(listing);
    return found;
}

void LogDB::truncateFrom(const QDate &first, int days)
{
    for (const std::string &date : dayFilesFrom(first, days))
        removeDayFile(date);
}

void LogDB::removeDayFile(const std::string &date)
{
    if (date == m_outputDate)
        CloseOutputStream();
    const std::string path = m_prefix + date + m_extension;
    ::unlink(path.c_str());
}

std::vector<std::string> LogDB::GetHeadLine(int count)
{
    std::vector<std::string> result;
    if (count <= 0)
        return result;
    const QDate today = localDate(GetNowTime());
    for (int i = 0; i < HEADLINE_DAYS && count > 0 && today.isValid(); ++i) {
        bool busy = false;
        const std::vector<std::string> lines = headLineOfDay(count, today.addDays(-i), &busy);
        // Going on past a busy day would hand out older lines as the newest.
        if (busy)
            break;
        result.insert(result.end(), lines.begin(), lines.end());
        count -= static_cast<int>(lines.size());
    }
    return result;
}

std::vector<std::string> LogDB::GetHeadLineAday(int count, long long time)
{
    bool busy = false;
    return headLineOfDay(count, localDate(time), &busy);
}

std::vector<std::string> LogDB::headLineOfDay(int count, const QDate &day, bool *busy)
{
    std::vector<std::string> lines;
    FlushBuffer();
    if (!takeStoreForReading()) {
        *busy = true;
        return lines;
    }
    if (day.isValid() && OpenInputStream(dayName(day)) && ::fseeko(m_input, 0, SEEK_END) == 0) {
        const off_t size = ::ftello(m_input);
        const off_t window = std::min<off_t>(size, HEADLINE_WINDOW);
        if (size >= 0 && ::fseeko(m_input, size - window, SEEK_SET) == 0) {
            std::string line;
            // The window usually starts inside a line.
            if (window < size)
                readLine(line);
            while (readLine(line))
                lines.push_back(line);
        }
    }
    CloseInputStream();
    releaseStore();

    std::reverse(lines.begin(), lines.end());
    const size_t limit = static_cast<size_t>(std::max(0, count));
    if (lines.size() > limit)
        lines.resize(limit);
    return lines;
}

std::string LogDB::DatetimeString(long long time)
{
    char buffer[128];
    char *cursor = buffer;
    buffer[0] = '\0';
    PutTime(time, &cursor);
    return std::string(buffer);
}

std::string LogDB::DateString(long long time)
{
    return ExtractDate(DatetimeString(time));
}

std::string LogDB::ExtractDate(const std::string &line)
{
    if (line.size() < 10)
        return std::string();
    return line.substr(5, 2) + line.substr(8, 2);
}

QDate LogDB::localDate(long long time)
{
    // The same text the day file names come from, so a walk over dates and
    // the names of the files always agree.
    int year = 0;
    int month = 0;
    int day = 0;
    if (std::sscanf(DatetimeString(time).c_str(), "%d-%d-%d", &year, &month, &day) != 3)
        return QDate();
    return QDate(year, month, day);
}

std::string LogDB::dayName(const QDate &day)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d%02d", day.month(), day.day());
    return std::string(buffer);
}

bool LogDB::takeStoreForReading()
{
    return m_storeLock.tryLock(std::max(0, m_readWaitMs));
}

void LogDB::releaseStore()
{
    m_storeLock.unlock();
    if (LogDBWriter *writer = LogDBWriter::installed()) {
        bool truncate;
        {
            QMutexLocker locker(&m_truncateLock);
            truncate = m_truncatePending;
        }
        if (truncate)
            writer->wakeForTruncation(this);
        if (m_queue->count() > 0)
            writer->wake(this);
    } else if (m_queue->count() > 0) {
        FlushBuffer();
    }
}

bool LogDB::OpenOutputStream(std::string date)
{
    const std::string path = m_prefix + date + m_extension;
    // The day file stays open from pass to pass while the path still names
    // it (not removed, moved or replaced meanwhile).
    if (m_output >= 0 && date == m_outputDate) {
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && st.st_dev == m_outputDevice &&
            st.st_ino == m_outputInode)
            return true;
    }
    CloseOutputStream();
    std::string aside;
    const int fd = OwnedLogFile::openForAppend(path, kDayFileMode, &aside);
    if (!aside.empty())
        m_notices.push_back("log file " + path + " was not the agent's own; moved aside to " +
                            aside);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    m_output = fd;
    m_outputDevice = st.st_dev;
    m_outputInode = st.st_ino;
    m_outputDate = date;
    m_outputOpen = true;
    return true;
}

bool LogDB::CloseOutputStream()
{
    if (m_output >= 0)
        ::close(m_output);
    m_output = -1;
    m_outputDate.clear();
    m_outputOpen = false;
    return true;
}

void LogDB::SetNoticeFormat(std::function<std::string(const std::string &)> format)
{
    m_noticeFormat = std::move(format);
}

void LogDB::SetNoticeSink(NoticeSink sink)
{
    m_noticeSink = std::move(sink);
}

void LogDB::SetSpellWatch(SpellWatch watch)
{
    m_spellWatch = std::move(watch);
}

void LogDB::noteRefused(const std::string &line)
{
    ++m_lost;
    QMutexLocker locker(&m_refusedLock);
    if (m_refusedSinceWritten++ > 0)
        return;
    m_refusedSince = line.substr(0, line.find(','));
    // Said once per spell: a disk that holds the writer would otherwise
    // flood both with one line per entry.
    std::fprintf(stderr,
                 "Sentrel: log %s: %d entries wait to be written; entries are refused from %s "
                 "until they are written\n",
                 m_prefix.c_str(), QUEUE_CAPACITY, m_refusedSince.c_str());
    qWarning("log %s: %d entries wait to be written; entries are refused from %s until they are "
             "written",
             m_prefix.c_str(), QUEUE_CAPACITY, m_refusedSince.c_str());
}

void LogDB::noteLost(const std::string &line)
{
    ++m_lost;
    ++m_lostInSpell;
    if (m_lostSinceWritten++ == 0)
        m_lostSince = line.substr(0, line.find(','));
    // A spell lasts until a write reaches a day file, however many entries
    // and notices fail meanwhile.
    if (m_writesFailing)
        return;
    m_writesFailing = true;
    const int error = errno;
    // Said once per spell, on standard error (the service's journal),
    // since the log itself cannot take it.
    std::fprintf(stderr, "Sentrel: log %s%s%s cannot be written (%s); entries are lost\n",
                 m_prefix.c_str(), ExtractDate(line).c_str(), m_extension.c_str(),
                 std::strerror(error));
    // And once in the diagnostic log, which may live elsewhere.
    qWarning("log %s%s%s cannot be written (%s); entries are lost until it can", m_prefix.c_str(),
             ExtractDate(line).c_str(), m_extension.c_str(), std::strerror(error));
    if (m_spellWatch)
        m_spellWatch(true, 0, line);
}

void LogDB::noteWritten()
{
    if (!m_writesFailing)
        return;
    m_writesFailing = false;
    const unsigned long long lost = m_lostInSpell;
    m_lostInSpell = 0;
    if (m_spellWatch)
        m_spellWatch(false, lost, std::string());
}

bool LogDB::noticesWaiting() const
{
    return m_lostSinceWritten > 0 || m_refusedPending > 0 || !m_notices.empty();
}

void LogDB::clearNotices()
{
    m_notices.clear();
    m_lostSinceWritten = 0;
    m_refusedPending = 0;
}

void LogDB::writeNotices()
{
    // The counts become a notice only once it is on its way: until then
    // every loss of the spell adds to the one count.
    std::vector<std::string> notices = m_notices;
    const unsigned long long missing = m_lostSinceWritten + m_refusedPending;
    if (missing > 0) {
        // Stamps in PutTime's form sort as text.
        std::string since = m_lostSinceWritten > 0 ? m_lostSince : m_refusedPendingSince;
        if (m_refusedPending > 0 && m_refusedPendingSince < since)
            since = m_refusedPendingSince;
        notices.push_back(std::to_string(missing) + " entries could not be written since " + since);
    }
    if (notices.empty())
        return;
    // A notice is stamped when it is written, and so goes into the day file
    // of that time.
    const std::string stamp = DatetimeString(GetNowTime());
    if (m_noticeSink) {
        for (const std::string &notice : notices)
            m_noticeSink(stamp, notice);
        clearNotices();
        return;
    }
    std::string lines;
    for (const std::string &notice : notices) {
        std::string text = m_noticeFormat ? m_noticeFormat(notice) : notice;
        std::replace(text.begin(), text.end(), '\n', ' ');
        std::replace(text.begin(), text.end(), '\r', ' ');
        if (!lines.empty())
            lines += '\n';
        lines += stamp + "," + text;
    }
    // Kept for a later pass should that file not take them.
    if (!OpenOutputStream(ExtractDate(stamp)))
        return;
    if (writeLine(lines)) {
        clearNotices();
        noteWritten();
    } else {
        CloseOutputStream();
    }
}

bool LogDB::writeLine(const std::string &line)
{
    // One write per line (or per run of whole lines) keeps concurrent
    // appenders of the same file from interleaving inside a line.
    const std::string data = line + '\n';
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(m_output, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool LogDB::OpenInputStream(std::string date)
{
    if (m_input && date == m_inputDate)
        return true;
    CloseInputStream();
    const std::string path = m_prefix + date + m_extension;
    const int fd = OwnedLogFile::openForRead(path);
    if (fd < 0)
        return false;
    m_input = ::fdopen(fd, "r");
    if (!m_input) {
        ::close(fd);
        return false;
    }
    m_inputDate = date;
    m_inputOpen = true;
    return true;
}

bool LogDB::CloseInputStream()
{
    if (m_input)
        ::fclose(m_input);
    m_input = nullptr;
    m_inputDate.clear();
    m_inputOpen = false;
    return true;
}

bool LogDB::readLine(std::string &line)
{
    if (!m_input)
        return false;
    const ssize_t n = ::getline(&m_lineBuffer, &m_lineBufferSize, m_input);
    // A last line without its line feed is a torn write: not an entry.
    if (n <= 0 || m_lineBuffer[n - 1] != '\n')
        return false;
    line.assign(m_lineBuffer, static_cast<size_t>(n - 1));
    return true;
}

bool LogDB::IsOpenOutputStream() const
{
    return m_outputOpen;
}

bool LogDB::IsOpenInputStream() const
{
    return m_inputOpen;
}

bool LogDB::WaitForOutputStream(int ms)
{
    while (m_outputOpen)
        QThread::msleep(static_cast<unsigned long>(std::max(1, ms)));
    return true;
}

bool LogDB::WaitForInputStream(int ms)
{
    while (m_inputOpen)
        QThread::msleep(static_cast<unsigned long>(std::max(1, ms)));
    return true;
}
