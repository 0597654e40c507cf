#pragma once

#include "Address.h"
#include "CommunicationData.h"
#include "JobRunner.h"
#include "OutputLogCollector.h"
#include "OutputLogTimings.h"
#include "Receivable.h"

#include <QDateTime>

#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Communication;
class LogCollectionThread;
class OutputLogClock;
class QObject;
struct dispatch_table_elem;
struct message_header;
struct parameter;

enum OUTPUTLOG_STATE
{
    OUTPUTLOG_STATE_INIT = 0,
    OUTPUTLOG_STATE_SEARCHING = 1,
    OUTPUTLOG_STATE_READ_ALL = 2,
    OUTPUTLOG_STATE_SEARCH_END = 3,
    OUTPUTLOG_STATE_LATEST = 4,
};

enum OUTPUTLOG_TYPE
{
    OUTPUTLOG_TYPE_NORMAL = 0,
    OUTPUTLOG_TYPE_LAST = 1,
};

// The collection state of one log.
struct OUTPUTLOG_INFO
{
    long long searchHandle = 0;
    long long recordCount = 0;
    long long readCount = 0;
    std::string stateTime; // wall-clock stamp of the last search or catch-up
    OUTPUTLOG_STATE state = OUTPUTLOG_STATE_INIT;
    OUTPUTLOG_TYPE outputType = OUTPUTLOG_TYPE_NORMAL;
    // The same moment on the monotonic clock; the pause is measured from it.
    long long stateMark = 0;
    bool hasStateMark = false;
    // Steps in a row whose batch could not be fetched or written.
    int failedTries = 0;
    // The last day a search was opened on in the pass under way ("" between
    // passes): the pass goes on with the days after it, without a pause.
    std::string passDay;

    // Leaves state alone.
    void clear();
};

// The bus component "OutputLogController": keeps a per-day CSV copy of the
// event log and of the data log, follows their terms and deletions, and
// saves the logs and the system information as archives in the
// import/export directory. The bus commands are handled and answered on the
// agent's main thread; the collection (the owners' searches and the day
// files) runs on a thread of its own, in the order asked, and the long part
// of a save or a PDF on the job thread.
class OutputLogController : public Receivable
{
public:
    // Switches the agent's translation catalogues to a locale name.
    using LanguageSwitch = std::function<void(const QString &)>;

    static constexpr long long PAUSE_MS = OutputLogTimings::DEFAULT_PAUSE_MS;
    static constexpr int DEFAULT_TERM_DAYS = 105;
    // Steps a failing batch is tried before it is skipped.
    static constexpr int MAX_FAILED_TRIES = 3;
    // What one step may do at most: a batch that ends a day, and the search
    // of the next day of the pass.
    static constexpr int MAX_ACTIONS_PER_STEP = 2;
    // Saves and PDFs waiting behind the running one; more are refused.
    static constexpr int MAX_QUEUED_JOBS = JobRunner::MAX_QUEUED_JOBS;
    // The event that reports records skipped on their way to the day files.
    static constexpr int EVENT_LOG_RECORDS_SKIPPED = 3027;

    // One log's fixed facts.
    struct LogKind
    {
        const char *name;      // "DataLog" / "EventLog"
        const char *owner;     // the owner's bus address
        const char *upperName; // "DATALOG" / "EVENTLOG"
        int batchSize;
        const char *stepCommand;
    };
    static const LogKind DATA_LOG;
    static const LogKind EVENT_LOG;

    // The clock is not owned; null means the system clocks.
    OutputLogController(Communication *bus, LanguageSwitch languageSwitch,
                        const OutputLogClock *clock = nullptr, OutputLogTimings timings = {});
    ~OutputLogController() override;
    OutputLogController(const OutputLogController &) = delete;
    OutputLogController &operator=(const OutputLogController &) = delete;

    CommunicationData receive(CommunicationData message) override;

    // Command handlers.
    int execSaveSystemInfoLog(const std::string &upsId, const std::string &language);
    int execSaveEventLogCSV(const std::string &language);
    int execSaveDataLogCSV(const std::string &language);
    int execOutputEventLog();
    int execOutputDataLog();
    int execNotifyEventLogTerm(long long weeks);
    int execNotifyDataLogTerm(long long weeks);
    int execNotifyDeleteAllEventLog();
    int execNotifyDeleteAllDataLog();

    // Saves; 0 or -1 (the UPS information also RefusalCodes::NO_OS_NAME).
    // The log saves wait for the collection thread to bring the log up to date.
    int saveEventLogCSV(const std::string &archive);
    int saveDataLogCSV(const std::string &archive);
    int saveUpsInfoLogCSV(const std::string &upsId, const std::string &filePath);
    std::vector<std::string> getSystemUpsInfo(const std::string &upsId);
    // Empty when not known; *refused is set when the OS controller answered
    // but refused (it has no OS name to tell).
    std::vector<std::string> getSystemPCInfo(const std::string &upsId, bool *refused = nullptr);
    // Every field in double quotes with inner quotes doubled, so a value
    // holding "," stays one field.
    std::string makeUpsInfoLogData(const std::vector<std::string> &pc,
                                   const std::vector<std::string> &ups);
    // The line of upsId's information in *line; what saveUpsInfoLogCSV
    // answers when it is not known.
    int upsInfoLogData(const std::string &upsId, std::string *line);
    // Touches no member: the job thread writes the file with it.
    static int createUpsInfoLogFile(const std::string &filePath, const std::string &line);

    std::string getLogEndDate() const;
    int getDataLogTermInfo();
    int getEventLogTermInfo();
    // The terms as the thread handling the commands last learnt them.
    int dataLogTermDays() const { return m_dataLogTermDays; }
    int eventLogTermDays() const { return m_eventLogTermDays; }

    // Blocks until the collection thread has worked off everything posted
    // to it before the call. The collection's state below belongs to that
    // thread: it may be read only after this, and before anything else is
    // posted (a step, a term or deletion notice, a job).
    void waitForCollection();
    const OUTPUTLOG_INFO &dataLogInfo() const { return m_dataLog.info; }
    const OUTPUTLOG_INFO &eventLogInfo() const { return m_eventLog.info; }
    const OutputLogCollector *dataLogCollector() const { return m_dataLog.collector.get(); }
    const OutputLogCollector *eventLogCollector() const { return m_eventLog.collector.get(); }

    // Posts one step of a log's sequence, ignoring the pause.
    void outputDataLogSeq();
    void outputEventLogSeq();

    // The start of the search after a key: the start of the key's day (the
    // day is searched whole); the end: the next day's start.
    static std::string getSearchStartDateTime(const std::string &key);
    static std::string getSearchEndDateTime(const std::string &time);
    // The text before the first ",".
    static std::string getWriteKey(const std::string &line);

private:
    // A log's collection state; only the collection thread touches it.
    struct Log
    {
        const LogKind *kind;
        int stepMs = 0;
        OUTPUTLOG_INFO info;
        std::unique_ptr<OutputLogCollector> collector;
        int termDays = 0;
        // Days the wall clock was seen on (with the day before and after),
        // whose day files may have records their copies lack although they
        // lie before the open day: the clock was set back.
        std::set<std::string> watchedDays;
    };

    static dispatch_table_elem *getDispatchTable();
    static int cmdSaveSystemInfoLog(message_header *, parameter *values, void *context);
    static int cmdSaveEventLogCSV(message_header *, parameter *values, void *context);
    static int cmdSaveDataLogCSV(message_header *, parameter *values, void *context);
    static int cmdMakePdfEventLog(message_header *, parameter *, void *context);
    static int cmdMakePdfDataLog(message_header *, parameter *, void *context);
    static int cmdOutputEventLog(message_header *, parameter *, void *context);
    static int cmdOutputDataLog(message_header *, parameter *, void *context);
    static int cmdNotifyEventLogTerm(message_header *, parameter *values, void *context);
    static int cmdNotifyDataLogTerm(message_header *, parameter *values, void *context);
    static int cmdNotifyDeleteAllEventLog(message_header *, parameter *, void *context);
    static int cmdNotifyDeleteAllDataLog(message_header *, parameter *, void *context);
    static int cmdDropConsoleJobs(message_header *, parameter *values, void *context);

    // Internal commands come only from the components that send them.
    bool fromSender(const char *expected, const char *command);
    int refuseSave(const char *command);
    // Counts a failed try of the open batch; false once it is to be skipped
    // (then the skip is logged as an event).
    bool retryLater(Log &log, const std::string &what, long long skipped);

    std::string call(const std::string &to, const std::string &request);

    // On the main thread: the owner's term in weeks, 0 when not known.
    int getTermInfo(Log &log);
    // On the main thread: asks the owner for the term, keeps it as the
    // log's term in days and answers it.
    int askTermDays(Log &log);
    // The term in days for a step: asked again on the first step of a day.
    int termDaysForStep(Log &log);
    int &termDaysOf(const Log &log);
    std::string dayFolder(const Log &log) const;
    // Removes the copies of the days before start, the log's term.
    void pruneBefore(Log &log, const std::string &start);
    // On the collection thread, with the term in days the main thread asked.
    void initLog(Log &log, int termDays);
    void resetLog(Log &log, int termDays);
    void stepLog(Log &log, int termDays);
    void changeTerm(Log &log, int pruneDays, int termDays);
    // The end date is the current date again: the copies keep what they
    // have, and only the term prunes.
    void moveEndDate(Log &log, int termDays);
    void watchToday(Log &log);
    void setUpdateTimer(Log &log);
    int execOutputLog(Log &log);
    int execNotifyTerm(Log &log, long long weeks);
    int execNotifyDeleteAll(Log &log);

    void outputSeq(Log &log);
    bool checkExecSeq(Log &log);
    // Walks the days from the open one to the collector's last day, or to
    // the day after the end date when that is later, searching each for the
    // records its copy lacks.
    void startSearch(Log &log);
    int startSearch(Log &log, const std::string &from, const std::string &to);
    // Searches the watched days before the open one for records stamped on
    // them after the clock was set back; true when there are some to copy.
    bool searchWatchedDays(Log &log);
    void writeBatch(Log &log);
    void endSearch(Log &log);
    bool isChangeEndDate(const std::string &endDate) const;
    void changeDate(Log &log, int termDays);
    // Steps without pause until the log is up to date; false when a step
    // stopped making progress (a batch that keeps failing).
    bool drain(Log &log);
    std::string stagingFolder(const Log &log) const;
    // Brings the log up to date and copies its day files into a fresh
    // staging folder, named in `folder`; false when either failed.
    bool stageLog(Log &log, std::string *folder);
    int saveLogCSV(Log &log, const std::string &archive);
    int execSaveLogCSV(Log &log, const std::string &language);
    // `upsId` selects the data log's records; the event log takes none.
    int execMakePdf(Log &log, const std::string &upsId = std::string());

    // What a data-log PDF's job thread reads: one UPS's records in a range.
    struct DataLogRange
    {
        std::string upsId;
        QString storePrefix;
        QDateTime from;
        QDateTime to;
        QString titles;
    };
    // The job of a save or a PDF, answered "RES_" + command + "{rc}".
    int runJob(const std::string &command, JobRunner::Prepare prepare, JobRunner::Work work);
    // One pass of drain's loop.
    enum class DrainStep
    {
        More,
        Done,
        Stopped
    };
    DrainStep drainStep(Log &log, std::string *keyAtSearch);
    // A log brought up to date for a job, and what the job thread copies.
    struct StagedLog
    {
        bool dataLog = false;
        bool drained = false;
        std::vector<OutputLogCollector::DayCopy> days;
        std::string folder; // the staging folder, once copied into
    };
    // On a job's thread: has the collection thread bring the log up to date
    // and list its day files, and waits for that (or the job's cancelling).
    StagedLog stageForJob(Log &log);
    // On the collection thread: the drain and the list of stageForJob.
    void drainForJob(Log &log, StagedLog *staged);
    // On the job thread: clears the log's staging folder and copies the
    // day files into it; false, with no folder left, when that failed.
    static bool copyStaged(StagedLog &staged);
    static std::string stagingFolderOf(bool dataLog);
    static int packStaged(const std::string &staging, const std::string &archive);
    static bool stageDataLogRows(const DataLogRange &range, const QString &file);
    void markState(Log &log, OUTPUTLOG_STATE state);
    // Where the set stands: its last write key, and the records it took,
    // which records of earlier days add to without moving the key.
    static std::string progress(const Log &log);
    // A search opened on day, in the pass under way.
    void markSearching(Log &log, const std::string &day);

    int execBeginSearch(Log &log, const std::string &from, const std::string &to, long long *handle,
                        long long *count);
    // 0 with the lines and the number of groups received, -1 on failure.
    int execGetSearch(Log &log, long long handle, long long offset, int n,
                      std::vector<std::string> *lines, int *received);
    int execEndSearch(Log &log, long long handle);

    std::string startDateFor(int termDays, const std::string &endDate) const;
    std::string currentKey() const;

    Communication *m_communication;
    Address m_address;
    CommunicationData m_reply;
    Log m_dataLog;
    Log m_eventLog;
    // The main thread's copies of the terms, and the days they were asked on.
    int m_eventLogTermDays = 0;
    int m_dataLogTermDays = 0;
    std::string m_eventLogTermAsked;
    std::string m_dataLogTermAsked;
    LanguageSwitch m_languageSwitch;
    std::unique_ptr<OutputLogClock> m_ownClock;
    const OutputLogClock *m_clock;
    long long m_pauseMs;
    // Saves and PDFs; the running one is cancelled when the component goes.
    std::unique_ptr<JobRunner> m_jobs;
    // Lives on the main thread: what the collection thread hands back to it.
    std::unique_ptr<QObject> m_mainThread;
    std::unique_ptr<LogCollectionThread> m_collection;
};
