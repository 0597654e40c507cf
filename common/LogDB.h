#pragma once

#include "Que.h"

#include <QDate>
#include <QMutex>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class LogDayFile;
class LogSelection;

// The daily text log store behind the event log, the data log, the bus
// traffic log and the components' debug logs.
//
// A store is a family of day files prefix + MMDD + ".txt" (no year: the same
// day of different years shares one file). Each entry is one line: the time as
// PutTime writes it, a comma and the text. Writers never wait for the files:
// Append queues the line and flushes only if the store lock is free at that
// moment. Readers wait a bounded time for the lock and give up with an empty
// result. Times are milliseconds since the Unix epoch; days are local days.
class LogDB
{
public:
    static constexpr int QUEUE_CAPACITY = 1000;
    static constexpr int READ_WAIT_MS = 1000;
    static constexpr int HEADLINE_WINDOW = 4096;
    static constexpr int HEADLINE_DAYS = 7;
    static constexpr int DELETE_DAYS = 120;

    // readWaitMs: how long a reader waits for a busy store before it gives up.
    explicit LogDB(const std::string &prefix, int readWaitMs = READ_WAIT_MS);
    // Copies take the prefix, the extension, the append flag and the reader
    // wait; the queue starts empty and no file or lock state is shared.
    LogDB(const LogDB &other);
    LogDB &Copy(const LogDB &other);
    LogDB &operator=(const LogDB &other);
    ~LogDB();

    void EnableAppend();
    void DisableAppend();
    bool IsAppendEnabled() const { return m_append; }

    // Queues one entry and tries to write the queue out. False when another
    // thread held the store: the entry stays queued for the next flush. A full
    // queue refuses the entry: the first refusal of a spell is said on
    // standard error and in the diagnostic log, and the count is noted with
    // the next entry written. CR and LF in the text become blanks, so one
    // Append is always exactly one line. True without writing while appending
    // is disabled. With a LogDBWriter installed the writer's thread writes the
    // queue and Append only tells whether the entry was queued.
    bool Append(long long time, const std::string &text);
    bool Append(const std::string &text);
    // Entries given up so far: refused by a full queue or not written to
    // their day file. Lets a caller tell a lost entry from a queued one.
    unsigned long long LostCount() const { return m_lost.load(); }
    // Over every store of the process: entries queued and neither written
    // nor given up yet, and entries written or given up so far. Any thread.
    static unsigned long long UnwrittenCount();
    static unsigned long long SettledCount();
    // Writes the queue out; false when the store lock was busy. With a
    // LogDBWriter installed it writes the entries queued when it began and
    // returns: later ones wait for the writer's next turn at this store.
    bool FlushBuffer();
    // How a notice of the store itself (entries lost while the file could
    // not be written, a foreign file moved aside) becomes the text of an
    // entry; plain text when not set. A notice is stamped when it is
    // written and goes into the day file of that time: a loss to a failing
    // write is noted ahead of the next entry that reaches a file, entries a
    // full queue refused after the entries that were queued before them.
    void SetNoticeFormat(std::function<std::string(const std::string &)> format);
    // For a store whose day files hold only records of one form: its notices
    // go to sink (with the time they are written) in place of its day
    // files. Called on the thread that writes the store.
    using NoticeSink = std::function<void(const std::string &stamp, const std::string &notice)>;
    void SetNoticeSink(NoticeSink sink);
    // Told on the thread that writes the store when a spell of failed writes
    // begins (failing, with the first line lost) and when it ends, once an
    // entry or a notice reached a day file again (with the number of entries
    // the spell lost). Each spell is told once, however long it lasts.
    using SpellWatch =
        std::function<void(bool failing, unsigned long long lost, const std::string &line)>;
    void SetSpellWatch(SpellWatch watch);

    // Entries with from <= time < to, as whole lines, day file after day file.
    std::vector<std::string> Select(long long from, long long to);

    // What a search does with an entry of its range.
    enum class Take
    {
        Keep,
        Skip,
        Fail // ends the selection; SelectPositions then returns false
    };
    using EntryCheck = std::function<Take(const std::string &line, long long time)>;
    // The entries of Select(from, to) that check keeps, as positions in the
    // day files (see LogSelection). False when the store stayed busy.
    bool SelectPositions(long long from, long long to, const EntryCheck &check,
                         LogSelection *selection);
    // Every complete line of the day file of time.
    std::vector<std::string> Dump(long long time);
    // Removes the day files of the `days` calendar days before base's day
    // that are there (one listing of the folder); base's own day stays. 0,
    // or -1 when the store was busy. With a LogDBWriter installed the
    // writer's thread removes them in turns of their own, each after the
    // entries every store had queued before, and 0 means queued. Once the
    // process stops (LogDBWriter::limitStop) nothing is removed: the next
    // start's truncation does it.
    int Truncate(long long base, int days);
    // The writer's work on this store: the entries queued now, in one pass
    // (true when a truncation waits too, one put off while a reader held
    // the store among them); and, as a turn of its own, one slice of a
    // queued truncation: at least one removal, more while they fit in
    // REMOVAL_SLICE_MS. True when removals are left for a later turn.
    bool WriteQueued();
    bool TruncateQueued();
    static constexpr int REMOVAL_SLICE_MS = 50;
    // Removes the day files of today and the days before it, 120 in all.
    int Delete();
    // Up to count newest lines, newest first, from today and the six days before.
    std::vector<std::string> GetHeadLine(int count);
    // Up to count newest lines of the day file of time, newest first.
    std::vector<std::string> GetHeadLineAday(int count, long long time);

    static std::string DatetimeString(long long time);
    static std::string DateString(long long time);
    // MMDD of a line that begins with a PutTime stamp; "" when it is too short.
    static std::string ExtractDate(const std::string &line);

    // The day file written stays open between flushes, until the date
    // changes or the file is removed.
    bool IsOpenOutputStream() const;
    bool IsOpenInputStream() const;
    // Sleep ms at a time until that day file is closed.
    bool WaitForOutputStream(int ms);
    bool WaitForInputStream(int ms);

protected:
    // Day-file steps of the operations above; the caller holds m_storeLock.
    // Open* return true when the file of that date is open afterwards.
    bool OpenOutputStream(std::string date);
    bool CloseOutputStream();
    bool OpenInputStream(std::string date);
    bool CloseInputStream();
    // Read the open input file: the lines of [from, to) / every line.
    bool SelectDate(long long from, long long to, std::vector<std::string> &out);
    bool DumpDate(std::vector<std::string> &out);

    // Held by whoever touches the day files.
    QMutex m_storeLock;

private:
    static QDate localDate(long long time);
    static std::string dayName(const QDate &day);

    // Sees every entry of [from, to) in the order written; visit returns
    // false to stop.
    using EntryVisit = std::function<bool(const std::shared_ptr<LogDayFile> &file, uint64_t offset,
                                          const std::string &line, long long time)>;
    // The caller holds m_storeLock. False when visit stopped the walk.
    bool walkDays(long long from, long long to, const EntryVisit &visit);
    bool walkDayFile(const std::shared_ptr<LogDayFile> &file, long long from, long long to,
                     const EntryVisit &visit);
    // The open day file of that date, shared with the searches that hold it
    // already; null when there is no such file.
    std::shared_ptr<LogDayFile> openDayFile(const std::string &date);

    bool takeStoreForReading();
    // Unlocks and writes out whatever other threads queued meanwhile, so no
    // entry waits in the queue once the store is free.
    void releaseStore();
    bool readLine(std::string &line);
    bool writeLine(const std::string &line);
    void noteLost(const std::string &line);
    // A write reached a day file: a spell of failed writes is over.
    void noteWritten();
    bool noticesWaiting() const;
    void clearNotices();
    void noteRefused(const std::string &line);
    // One pass: the entries queued when it began, then the notice of those
    // a full queue refused behind them.
    void writeTaken();
    void writeNotices();
    void removeDayFile(const std::string &date);
    // The dates of the day files there are among the `days` days from
    // first back.
    std::vector<std::string> dayFilesFrom(const QDate &first, int days);
    void truncateFrom(const QDate &first, int days);
    // The newest lines of one day; *busy tells whether the store stayed busy.
    std::vector<std::string> headLineOfDay(int count, const QDate &day, bool *busy);

    // A truncation waiting for the writer's thread: asked for (its files
    // not listed yet), or with removals left (m_removals, under
    // m_storeLock).
    QMutex m_truncateLock;
    bool m_truncatePending = false;
    bool m_truncateAsked = false;
    long long m_truncateBase = 0;
    int m_truncateDays = 0;
    std::vector<std::string> m_removals;

    std::atomic<bool> m_append{true};
    std::atomic<unsigned long long> m_lost{0};
    std::string m_prefix;
    std::string m_outputDate;
    std::string m_inputDate;
    std::string m_extension{".txt"};
    int m_readWaitMs;
    FILE *m_input = nullptr;
    int m_output = -1;
    dev_t m_outputDevice = 0;
    ino_t m_outputInode = 0;
    std::atomic<bool> m_inputOpen{false};
    std::atomic<bool> m_outputOpen{false};
    char *m_lineBuffer = nullptr;
    size_t m_lineBufferSize = 0;
    std::unique_ptr<Que<std::string>> m_queue;
    // Under m_storeLock: entries lost and not noted in a day file yet, the
    // stamp of the first of them, and notices waiting for the next entry.
    unsigned long long m_lostSinceWritten = 0;
    std::string m_lostSince;
    unsigned long long m_refusedPending = 0;
    std::string m_refusedPendingSince;
    std::vector<std::string> m_notices;
    std::function<std::string(const std::string &)> m_noticeFormat;
    NoticeSink m_noticeSink;
    SpellWatch m_spellWatch;
    // Under m_storeLock: whether writes fail now, and what the spell lost.
    bool m_writesFailing = false;
    unsigned long long m_lostInSpell = 0;
    // Entries a full queue refused since the last notice, and the stamp of
    // the first; any thread appends, so they have a lock of their own.
    QMutex m_refusedLock;
    unsigned long long m_refusedSinceWritten = 0;
    std::string m_refusedSince;
    // The day files open searches hold, by date, so that searches over the
    // same days share one descriptor per file.
    std::map<std::string, std::weak_ptr<LogDayFile>> m_heldDayFiles;
};
