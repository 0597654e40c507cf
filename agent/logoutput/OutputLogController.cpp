#include "OutputLogController.h"

#include "AddressBuilder.h"
#include "BusCaller.h"
#include "CommonDirUtils.h"
#include "Communication.h"
#include "DeferredReply.h"
#include "EscapeSequence.h"
#include "LocalTimeBatch.h"
#include "LogCollectionThread.h"
#include "LogDB.h"
#include "MessageGrammar.h"
#include "OutputCSVDataLog.h"
#include "OutputCSVDataLogCollector.h"
#include "OutputCSVEventLogCollector.h"
#include "OutputCSVLogLine.h"
#include "OutputLogClock.h"
#include "OutputLogCommon.h"
#include "OutputLogHousekeeping.h"
#include "OutputLogNames.h"
#include "OutputLogPaths.h"
#include "OutputLogPdf.h"
#include "OutputLogUtils.h"
#include "OutputLogger.h"
#include "RefusalCodes.h"
#include "SharedConstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

OutputLogController *self(void *context)
{
    return static_cast<OutputLogController *>(context);
}

// A job's result for a file it wrote or failed to: a folder the agent cannot
// write into is told apart, for the console to name.
int writtenOrWhy(bool written, const std::string &file)
{
    if (written)
        return 0;
    const QFileInfo folder(QFileInfo(QString::fromStdString(file)).absolutePath());
    return folder.isDir() && folder.isWritable() ? RefusalCodes::FAILED
                                                 : RefusalCodes::FOLDER_NOT_WRITABLE;
}

void debugLog(const std::string &text)
{
    OutputLogger::instance()->outputLog(text);
}

void trace(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Reads a reply with the grammar, group after group, into an area sized from
// the reply, so no text in it is too long.
class ReplyReader
{
public:
    explicit ReplyReader(const std::string &reply)
        : text(reply.begin(), reply.end()), area(reply.size() + 1, '\0'),
          values(DISPATCH_MAX_VALUES + 1, parameter{})
    {
        text.push_back('\0');
        cursor = text.data();
        out = area.data();
    }

    bool read(const char *format) { return Parse(&cursor, format, values.data(), &out) == 0; }
    long long number(int i) const { return values[i].value.number; }
    std::string string(int i) const { return values[i].value.text; }

private:
    std::vector<char> text;
    std::vector<char> area;
    std::vector<parameter> values;
    char *cursor = nullptr;
    char *out = nullptr;
};

const std::string RETARDER = ADDR_KEY_RETARDER_CTRL;

std::string csvQuoted(const std::string &value)
{
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

const OutputLogController::LogKind OutputLogController::DATA_LOG = {
    "DataLog", "UPSController", "DATALOG", 50, "INTERNAL_OUTPUT_DATA_LOG"};
const OutputLogController::LogKind OutputLogController::EVENT_LOG = {
    "EventLog", "EventLogComponent", "EVENTLOG", 1000, "INTERNAL_OUTPUT_EVENT_LOG"};

void OUTPUTLOG_INFO::clear()
{
    searchHandle = 0;
    recordCount = 0;
    readCount = 0;
    stateTime.clear();
    outputType = OUTPUTLOG_TYPE_NORMAL;
    stateMark = 0;
    hasStateMark = false;
    failedTries = 0;
    passDay.clear();
}

OutputLogController::OutputLogController(Communication *bus, LanguageSwitch languageSwitch,
                                         const OutputLogClock *clock, OutputLogTimings timings)
    : m_communication(bus), m_languageSwitch(std::move(languageSwitch)), m_pauseMs(timings.pauseMs)
{
    if (clock == nullptr) {
        m_ownClock = std::make_unique<OutputLogClock>();
        clock = m_ownClock.get();
    }
    m_clock = clock;
    m_dataLog.kind = &DATA_LOG;
    m_eventLog.kind = &EVENT_LOG;
    m_dataLog.stepMs = timings.dataLogStepMs;
    m_eventLog.stepMs = timings.eventLogStepMs;

    AddressBuilder builder;
    builder.setInstanceName(ADDR_KEY_OUTPUT_LOG);
    m_address = builder.createAddress();
    m_communication->connect(m_address, this);
    m_jobs = std::make_unique<JobRunner>();
    m_mainThread = std::make_unique<QObject>();
    m_collection = std::make_unique<LogCollectionThread>();

    // The terms are read before the first pruning: pruning with the default
    // window would delete the day files of a longer term at every start.
    for (Log *log : {&m_dataLog, &m_eventLog}) {
        const int days = askTermDays(*log);
        m_collection->post([this, log, days] {
            log->termDays = days;
            resetLog(*log, days);
        });
    }
    setUpdateTimer(m_dataLog);
    setUpdateTimer(m_eventLog);
}

OutputLogController::~OutputLogController()
{
    // A running save or PDF is cancelled first: its child program is
    // killed, and nothing is answered. Then the collection ends its
    // current task; what it had not started is dropped.
    m_jobs.reset();
    m_collection->stop();
    m_communication->disconnect(m_address, this);
}

void OutputLogController::waitForCollection()
{
    m_collection->waitForIdle();
}

void OutputLogController::outputDataLogSeq()
{
    m_collection->post([this] { outputSeq(m_dataLog); });
}

void OutputLogController::outputEventLogSeq()
{
    m_collection->post([this] { outputSeq(m_eventLog); });
}

dispatch_table_elem *OutputLogController::getDispatchTable()
{
    static dispatch_table_elem table[] = {
        {"SAVE_SYSTEM_INFO(%s,%s)", &OutputLogController::cmdSaveSystemInfoLog},
        {"SAVE_EVENTLOG(%s)", &OutputLogController::cmdSaveEventLogCSV},
        {"SAVE_DATALOG(%s,%s)", &OutputLogController::cmdSaveDataLogCSV},
        {"MAKE_PDF_EVENTLOG", &OutputLogController::cmdMakePdfEventLog},
        {"MAKE_PDF_DATALOG(%s)", &OutputLogController::cmdMakePdfDataLog},
        {"INTERNAL_OUTPUT_EVENT_LOG", &OutputLogController::cmdOutputEventLog},
        {"INTERNAL_OUTPUT_DATA_LOG", &OutputLogController::cmdOutputDataLog},
        {"NOTIFY_EVENTLOG_TERM(%n)", &OutputLogController::cmdNotifyEventLogTerm},
        {"NOTIFY_DATALOG_TERM(%n)", &OutputLogController::cmdNotifyDataLogTerm},
        {"NOTIFY_DELETE_ALL_EVENTLOG()", &OutputLogController::cmdNotifyDeleteAllEventLog},
        {"NOTIFY_DELETE_ALL_DATALOG()", &OutputLogController::cmdNotifyDeleteAllDataLog},
        {"DROP_CONSOLE_JOBS(%s)", &OutputLogController::cmdDropConsoleJobs},
        {nullptr, nullptr},
    };
    return table;
}

CommunicationData OutputLogController::receive(CommunicationData message)
{
    m_reply = CommunicationData();
    const int result = Dispatch(getDispatchTable(), nullptr, message.getMessage(), this);
    if (result != 0)
        std::printf("ERR : %d\n", result);
    else
        std::printf("SUCCESS : %d\n", result);
    std::fflush(stdout);
    return m_reply;
}

bool OutputLogController::fromSender(const char *expected, const char *command)
{
    const std::string sender = BusCaller::current();
    if (sender == expected)
        return true;
    debugLog(std::string("[CMD] ") + command + " refused from " + sender);
    return false;
}

// The saves are the console's, which reach components only through the login
// controller; anybody else gets the failure reply.
int OutputLogController::refuseSave(const char *command)
{
    if (fromSender(ADDR_KEY_LOGIN_CTRL.c_str(), command))
        return 0;
    m_reply = CommunicationData("RES_" + std::string(command) + "{-1}");
    return -1;
}

int OutputLogController::cmdSaveSystemInfoLog(message_header *, parameter *values, void *context)
{
    if (self(context)->refuseSave("SAVE_SYSTEM_INFO") != 0)
        return -1;
    return self(context)->execSaveSystemInfoLog(values[0].value.text, values[1].value.text);
}

int OutputLogController::cmdSaveEventLogCSV(message_header *, parameter *values, void *context)
{
    if (self(context)->refuseSave("SAVE_EVENTLOG") != 0)
        return -1;
    return self(context)->execSaveEventLogCSV(values[0].value.text);
}

int OutputLogController::cmdSaveDataLogCSV(message_header *, parameter *values, void *context)
{
    if (self(context)->refuseSave("SAVE_DATALOG") != 0)
        return -1;
    return self(context)->execSaveDataLogCSV(values[1].value.text);
}

int OutputLogController::cmdMakePdfEventLog(message_header *, parameter *, void *context)
{
    if (self(context)->refuseSave("MAKE_PDF_EVENTLOG") != 0)
        return -1;
    return self(context)->execMakePdf(self(context)->m_eventLog);
}

// The UPS id only selects records: it is compared, never part of a path.
int OutputLogController::cmdMakePdfDataLog(message_header *, parameter *values, void *context)
{
    if (self(context)->refuseSave("MAKE_PDF_DATALOG") != 0)
        return -1;
    return self(context)->execMakePdf(self(context)->m_dataLog, values[0].value.text);
}

// A console connection has closed: its saves and PDFs that have not started
// are dropped, as nobody would get their reply; one that runs finishes.
int OutputLogController::cmdDropConsoleJobs(message_header *, parameter *values, void *context)
{
    if (!self(context)->fromSender(ADDR_KEY_UISERVER_CTRL.c_str(), "DROP_CONSOLE_JOBS"))
        return -1;
    const int dropped = self(context)->m_jobs->dropQueued(values[0].value.text);
    if (dropped > 0)
        qWarning("%d log save/PDF job(s) of a closed console connection dropped", dropped);
    self(context)->m_reply =
        CommunicationData("RES_DROP_CONSOLE_JOBS{" + std::to_string(dropped) + "}");
    return 0;
}

int OutputLogController::cmdOutputEventLog(message_header *, parameter *, void *context)
{
    if (!self(context)->fromSender(ADDR_KEY_RETARDER_CTRL.c_str(), "INTERNAL_OUTPUT_EVENT_LOG"))
        return -1;
    return self(context)->execOutputEventLog();
}

int OutputLogController::cmdOutputDataLog(message_header *, parameter *, void *context)
{
    if (!self(context)->fromSender(ADDR_KEY_RETARDER_CTRL.c_str(), "INTERNAL_OUTPUT_DATA_LOG"))
        return -1;
    return self(context)->execOutputDataLog();
}

int OutputLogController::cmdNotifyEventLogTerm(message_header *, parameter *values, void *context)
{
    if (!self(context)->fromSender(ADDR_KEY_EVENT_LOG.c_str(), "NOTIFY_EVENTLOG_TERM"))
        return -1;
    return self(context)->execNotifyEventLogTerm(values[0].value.number);
}

int OutputLogController::cmdNotifyDataLogTerm(message_header *, parameter *values, void *context)
{
    // The UPS controller sends its notices through the retarder.
    if (!self(context)->fromSender(ADDR_KEY_RETARDER_CTRL.c_str(), "NOTIFY_DATALOG_TERM"))
        return -1;
    return self(context)->execNotifyDataLogTerm(values[0].value.number);
}

int OutputLogController::cmdNotifyDeleteAllEventLog(message_header *, parameter *, void *context)
{
    if (!self(context)->fromSender(ADDR_KEY_EVENT_LOG.c_str(), "NOTIFY_DELETE_ALL_EVENTLOG"))
        return -1;
    return self(context)->execNotifyDeleteAllEventLog();
}

int OutputLogController::cmdNotifyDeleteAllDataLog(message_header *, parameter *, void *context)
{
    if (!self(context)->fromSender(ADDR_KEY_RETARDER_CTRL.c_str(), "NOTIFY_DELETE_ALL_DATALOG"))
        return -1;
    return self(context)->execNotifyDeleteAllDataLog();
}

std::string OutputLogController::call(const std::string &to, const std::string &request)
{
    AddressBuilder builder;
    builder.setInstanceName(to);
    CommunicationData answer;
    if (m_communication->call(m_address, builder.createAddress(), CommunicationData(request),
                              &answer) < 0)
        return "Error";
    return answer.getMessage();
}

// ---- dates and terms

std::string OutputLogController::currentKey() const
{
    return m_clock->currentDateTime()
        .toString(QLatin1String(OutputLogCommon::KEY_FORMAT))
        .toStdString();
}

std::string OutputLogController::getLogEndDate() const
{
    return m_clock->currentDateTime()
        .date()
        .toString(QLatin1String(OutputLogCommon::DATE_FORMAT))
        .toStdString();
}

std::string OutputLogController::startDateFor(int termDays, const std::string &endDate) const
{
    const int days = termDays < 1 ? DEFAULT_TERM_DAYS : termDays;
    return OutputLogCommon::instance()->getAddDate(endDate, -days);
}

int OutputLogController::getTermInfo(Log &log)
{
    const std::string upper = log.kind->upperName;
    ReplyReader reader(call(log.kind->owner, "GET_" + upper + "_TERM"));
    if (!reader.read(("RES_GET_" + upper + "_TERM{%n}").c_str()))
        return 0;
    const bool data = &log == &m_dataLog;
    if (!reader.read(data ? "{%n,%n,%n}" : "{%n}"))
        return 0;
    return int(reader.number(0));
}

int OutputLogController::askTermDays(Log &log)
{
    const int days = getTermInfo(log) * 7;
    termDaysOf(log) = days;
    (&log == &m_dataLog ? m_dataLogTermAsked : m_eventLogTermAsked) = getLogEndDate();
    return days;
}

int OutputLogController::termDaysForStep(Log &log)
{
    // A new day may complete the open one and reopen the log, which reads
    // the term anew.
    const std::string &asked = &log == &m_dataLog ? m_dataLogTermAsked : m_eventLogTermAsked;
    return asked == getLogEndDate() ? termDaysOf(log) : askTermDays(log);
}

int &OutputLogController::termDaysOf(const Log &log)
{
    return &log == &m_dataLog ? m_dataLogTermDays : m_eventLogTermDays;
}

int OutputLogController::getDataLogTermInfo()
{
    return getTermInfo(m_dataLog);
}

int OutputLogController::getEventLogTermInfo()
{
    return getTermInfo(m_eventLog);
}

std::string OutputLogController::dayFolder(const Log &log) const
{
    return &log == &m_dataLog ? OutputLogPaths::getCsvDataLogFilePath()
                              : OutputLogPaths::getCsvEventLogFilePath();
}

void OutputLogController::pruneBefore(Log &log, const std::string &start)
{
    pruneCSVLogFilesBefore(dayFolder(log), log.kind->name, start);
}

void OutputLogController::initLog(Log &log, int termDays)
{
    const std::string name = log.kind->name;
    log.termDays = termDays;
    const std::string end = getLogEndDate();
    const std::string start = startDateFor(log.termDays, end);
    debugLog("[init] CSV " + name + " start");
    const std::string prefix = CommonDirUtils::instance()->concatPath(dayFolder(log), name);
    if (&log == &m_dataLog)
        log.collector = std::make_unique<OutputCSVDataLogCollector>(prefix, start, end);
    else
        log.collector = std::make_unique<OutputCSVEventLogCollector>(prefix, start, end);
    debugLog("[init] CSV " + name + " end ( " + start + " - " + end + " )");
    log.info.state = OUTPUTLOG_STATE_INIT;
}

void OutputLogController::resetLog(Log &log, int termDays)
{
    const std::string name = log.kind->name;
    debugLog("[Reset" + name + "] " + name + " : start");
    const std::string end = getLogEndDate();
    const std::string start = startDateFor(log.termDays, end);
    log.collector.reset();
    log.info.clear();
    pruneBefore(log, start);
    initLog(log, termDays);
    debugLog("[Reset" + name + "] " + name + " : end ( " + start + " - " + end + " )");
    log.info.state = OUTPUTLOG_STATE_INIT;
}

void OutputLogController::setUpdateTimer(Log &log)
{
    call(RETARDER, "SET_RETARD(" + m_address.toString() + "," + std::to_string(log.stepMs) + "," +
                       EscapeSequence::encode(log.kind->stepCommand) + ")");
}

// ---- periodic step, terms and deletions

// The step runs on the collection thread; the next one is armed and the
// retarder answered at once.
int OutputLogController::execOutputLog(Log &log)
{
    const std::string line = std::string("OutputLogController::execOutput") + log.kind->name;
    trace(line.c_str());
    const int days = termDaysForStep(log);
    m_collection->post([this, &log, days] { stepLog(log, days); });
    setUpdateTimer(log);
    m_reply = CommunicationData("OK");
    return 0;
}

void OutputLogController::stepLog(Log &log, int termDays)
{
    watchToday(log);
    if ((log.info.state == OUTPUTLOG_STATE_SEARCH_END ||
         log.info.state == OUTPUTLOG_STATE_LATEST) &&
        isChangeEndDate(log.collector->getEndDate()))
        changeDate(log, termDays);
    if (!checkExecSeq(log))
        return;
    // A day finished in the pass goes on with the next day of the pass in the
    // same step, rather than a step later: the days a step back left behind
    // cost a step each once the walk runs, not two.
    for (int action = 0; action < MAX_ACTIONS_PER_STEP; ++action) {
        outputSeq(log);
        if (log.info.state != OUTPUTLOG_STATE_SEARCH_END || log.info.passDay.empty())
            break;
    }
}

int OutputLogController::execOutputDataLog()
{
    return execOutputLog(m_dataLog);
}

int OutputLogController::execOutputEventLog()
{
    return execOutputLog(m_eventLog);
}

int OutputLogController::execNotifyTerm(Log &log, long long weeks)
{
    const std::string name = log.kind->name;
    const bool data = &log == &m_dataLog;
    int &termDays = termDaysOf(log);
    if (data)
        debugLog("[CMD] execNotifyDataLogTerm : start (" + std::to_string(termDays) + ")");
    else
        trace("OutputLogController::execNotifyEventLogTerm");
    if (weeks * 7 != termDays) {
        debugLog("[CMD] Notify" + name + "Term : " + std::to_string(weeks));
        const int pruneDays = int(weeks * 7);
        termDays = pruneDays;
        const int asked = askTermDays(log);
        m_collection->post([this, &log, pruneDays, asked] { changeTerm(log, pruneDays, asked); });
    }
    m_reply =
        CommunicationData(data ? "RES_NOTIFY_DATALOG_TERM{0}" : "RES_NOTIFY_EVENTLOG_TERM{0}");
    if (data)
        debugLog("[CMD] execNotifyDataLogTerm : end (" + std::to_string(termDays) + ")");
    return 0;
}

// The day files outside the noticed term go; the log is opened again with
// the term its owner tells now.
void OutputLogController::changeTerm(Log &log, int pruneDays, int termDays)
{
    log.termDays = pruneDays;
    const std::string end = log.collector->getEndDate();
    const std::string start = startDateFor(log.termDays, end);
    if (log.info.searchHandle != 0)
        endSearch(log);
    log.collector.reset();
    log.info.clear();
    pruneBefore(log, start);
    initLog(log, termDays);
}

void OutputLogController::moveEndDate(Log &log, int termDays)
{
    const std::string name = log.kind->name;
    log.termDays = termDays;
    const std::string end = getLogEndDate();
    const std::string start = startDateFor(log.termDays, end);
    log.info.clear();
    pruneBefore(log, start);
    log.collector->moveTo(start, end);
    for (auto day = log.watchedDays.begin(); day != log.watchedDays.end();)
        day = *day < start ? log.watchedDays.erase(day) : std::next(day);
    debugLog("[Move" + name + "] " + name + " : ( " + start + " - " + end + " )");
    log.info.state = OUTPUTLOG_STATE_INIT;
}

void OutputLogController::watchToday(Log &log)
{
    // Between two steps the clock may have passed into the day before or
    // after the one it shows now, before or after a step of its own.
    OutputLogCommon *common = OutputLogCommon::instance();
    const std::string today = getLogEndDate();
    for (int offset : {-1, 0, 1})
        log.watchedDays.insert(common->getAddDate(today, offset));
}

int OutputLogController::execNotifyDataLogTerm(long long weeks)
{
    return execNotifyTerm(m_dataLog, weeks);
}

int OutputLogController::execNotifyEventLogTerm(long long weeks)
{
    return execNotifyTerm(m_eventLog, weeks);
}

int OutputLogController::execNotifyDeleteAll(Log &log)
{
    const std::string name = log.kind->name;
    debugLog("[CMD] NotifyDeleteAll" + name + " : start");
    const int days = askTermDays(log);
    m_collection->post([this, &log, days] {
        OutputLogCommon::instance()->deleteDirectory(dayFolder(log), FILTER_LOG_ALL);
        resetLog(log, days);
    });
    m_reply =
        CommunicationData("RES_NOTIFY_DELETE_ALL_" + std::string(log.kind->upperName) + "{0}");
    debugLog("[CMD] NotifyDeleteAll" + name + " : end");
    return 0;
}

int OutputLogController::execNotifyDeleteAllDataLog()
{
    return execNotifyDeleteAll(m_dataLog);
}

int OutputLogController::execNotifyDeleteAllEventLog()
{
    return execNotifyDeleteAll(m_eventLog);
}

// ---- the collection sequence

void OutputLogController::markState(Log &log, OUTPUTLOG_STATE state)
{
    log.info.state = state;
    if (state != OUTPUTLOG_STATE_SEARCHING && state != OUTPUTLOG_STATE_LATEST)
        return;
    // The pause counts from the first search of a pass: the later days
    // searched in the same pass do not move it.
    if (log.info.passDay.empty()) {
        log.info.stateTime = currentKey();
        log.info.stateMark = m_clock->nowMs();
        log.info.hasStateMark = true;
    }
    if (state == OUTPUTLOG_STATE_LATEST)
        log.info.passDay.clear();
}

void OutputLogController::markSearching(Log &log, const std::string &day)
{
    markState(log, OUTPUTLOG_STATE_SEARCHING);
    log.info.passDay = day;
}

void OutputLogController::outputSeq(Log &log)
{
    if (&log == &m_eventLog)
        trace("OutputLogController::outputEventLogSeq");
    switch (log.info.state) {
    case OUTPUTLOG_STATE_SEARCHING:
        writeBatch(log);
        break;
    case OUTPUTLOG_STATE_READ_ALL:
        endSearch(log);
        break;
    default:
        startSearch(log);
        break;
    }
}

bool OutputLogController::checkExecSeq(Log &log)
{
    if (log.info.state != OUTPUTLOG_STATE_SEARCH_END && log.info.state != OUTPUTLOG_STATE_LATEST)
        return true;
    // A pass that searched a day goes on with the days after it: the current
    // day's new records must not keep it from the later ones.
    if (log.info.state == OUTPUTLOG_STATE_SEARCH_END && !log.info.passDay.empty())
        return true;
    // Measured on the monotonic clock: a wall clock set back or forward
    // neither stretches nor skips the pause.
    if (log.info.hasStateMark && m_clock->nowMs() - log.info.stateMark <= m_pauseMs)
        return false;
    log.info.stateTime.clear();
    log.info.hasStateMark = false;
    return true;
}

void OutputLogController::endSearch(Log &log)
{
    execEndSearch(log, log.info.searchHandle);
    log.info.searchHandle = 0;
    log.info.recordCount = 0;
    log.info.readCount = 0;
    log.info.state = OUTPUTLOG_STATE_SEARCH_END;
}

std::string OutputLogController::getSearchStartDateTime(const std::string &key)
{
    const std::string day = OutputLogCommon::instance()->getDate(key);
    return day.empty() ? std::string() : day + DEFAULT_KEY_TIME;
}

std::string OutputLogController::getSearchEndDateTime(const std::string &time)
{
    const std::string next = OutputLogCommon::instance()->getAddDateTime(time, 1);
    return next.empty() ? std::string() : next + DEFAULT_KEY_TIME;
}

std::string OutputLogController::getWriteKey(const std::string &line)
{
    const std::string::size_type comma = line.find(',');
    return comma == std::string::npos ? std::string() : line.substr(0, comma);
}

int OutputLogController::startSearch(Log &log, const std::string &from, const std::string &to)
{
    long long handle = 0;
    long long count = 0;
    if (execBeginSearch(log, from, to, &handle, &count) != 0)
        return -1;
    log.info.searchHandle = handle;
    log.info.recordCount = count;
    log.info.readCount = 0;
    return count > 0 ? 0 : -1;
}

bool OutputLogController::searchWatchedDays(Log &log)
{
    OutputLogCommon *common = OutputLogCommon::instance();
    const std::string open = common->getDate(log.collector->getLastWriteKey());
    for (auto watched = log.watchedDays.begin(); watched != log.watchedDays.end();) {
        const std::string day = *watched;
        // The walk from the open day looks at the days from it on.
        if (open.empty() || day >= open) {
            watched = log.watchedDays.erase(watched);
            continue;
        }
        // Searched in this pass already; looked at again in the next one.
        if (day <= log.info.passDay) {
            ++watched;
            continue;
        }
        const OutputLog *copy = log.collector->dayLog(day);
        const long long handed = copy ? copy->handedOn() : 0;
        const std::string from = day + DEFAULT_KEY_TIME;
        if (copy && startSearch(log, from, getSearchEndDateTime(from)) != -1 &&
            log.info.recordCount > handed) {
            debugLog("[write] " + std::string(log.kind->name) + " " +
                     std::to_string(log.info.recordCount - handed) + " records of " + day +
                     " stamped after the clock was set back; added to its file");
            log.info.readCount = handed;
            // Looked at again in the next pass: the clock may still be on it.
            markSearching(log, day);
            return true;
        }
        if (copy)
            endSearch(log);
        watched = log.watchedDays.erase(watched);
    }
    return false;
}

void OutputLogController::startSearch(Log &log)
{
    if (searchWatchedDays(log))
        return;
    OutputLogCommon *common = OutputLogCommon::instance();
    const std::string endDate = log.collector->getEndDate();
    // Past the end date when the clock was set back: those days' files may
    // have records their copies lack. The day after the end date is always
    // searched: the clock may have entered it and been set back before a
    // step saw it.
    const std::string lastDay = std::max(log.collector->lastDay(), common->getAddDate(endDate, 1));
    std::string from = getSearchStartDateTime(log.collector->getLastWriteKey());
    const bool valid = OutputLogCommon::readWallClock(from).isValid();
    // A pass goes on after the day it searched last, up to the last day.
    if (valid && common->getDate(from) <= log.info.passDay)
        from = common->getAddDate(log.info.passDay, 1) + DEFAULT_KEY_TIME;
    // Every day from the first to the last is tried at most once; a key past
    // the last day, or none at all, means there is nothing to fetch.
    const int days = valid ? common->getDays(common->getDate(from), lastDay) : -1;
    for (int i = 0; i <= days; ++i) {
        const std::string day = common->getDate(from);
        const std::string to = getSearchEndDateTime(from);
        // A day is searched whole, in the order its records were written,
        // and those handed on before are passed over: a record stamped
        // before the last one (the clock was set back) is still copied, once.
        const long long handed = log.collector->handedOn(day);
        if (startSearch(log, from, to) != -1 && log.info.recordCount > handed) {
            if (day > endDate)
                debugLog("[write] " + std::string(log.kind->name) + " " +
                         std::to_string(log.info.recordCount - handed) + " records of " + day +
                         ", past the end date " + endDate + "; added to its file");
            log.info.readCount = handed;
            markSearching(log, day);
            return;
        }
        endSearch(log);
        if (day >= lastDay)
            break;
        // The days walked over up to the end date are complete; those after
        // it stay as they are, as the clock will reach them again.
        if (day < endDate)
            log.collector->writeData(from, std::string());
        from = common->getAddDateTime(from, 1) + DEFAULT_KEY_TIME;
    }
    markState(log, OUTPUTLOG_STATE_LATEST);
}

void OutputLogController::writeBatch(Log &log)
{
    OUTPUTLOG_INFO &info = log.info;
    const std::string name = log.kind->name;
    if (info.recordCount != 0) {
        const int n =
            int(std::min<long long>(info.recordCount - info.readCount, log.kind->batchSize));
        std::vector<std::string> lines;
        int received = 0;
        if (execGetSearch(log, info.searchHandle, info.readCount, n, &lines, &received) != 0) {
            if (retryLater(log, "batch at " + std::to_string(info.readCount) + " not fetched", n))
                return;
            lines.clear();
            received = n;
        }
        long long refused = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (log.collector->writeData(getWriteKey(lines[i]), lines[i]))
                continue;
            if (!log.collector->lastWriteFailed()) {
                ++refused;
                continue;
            }
            const long long at = info.readCount + static_cast<long long>(i);
            // The records before it are in the file; the batch goes on from it.
            if (retryLater(log, "day file not written at record " + std::to_string(at),
                           n - static_cast<long long>(i))) {
                info.readCount = at;
                return;
            }
            break;
        }
        if (refused > 0) {
            const std::string what = std::string(log.kind->name) + " " + std::to_string(refused) +
                                     " records of days without a copy not copied, at " +
                                     std::to_string(info.readCount);
            debugLog("[write] " + what);
            qWarning("%s", what.c_str());
        }
        if (received < n)
            debugLog("[write] " + name + " " + std::to_string(n - received) +
                     " records unreadable, skipped at " + std::to_string(info.readCount));
        info.failedTries = 0;
        info.readCount += n;
    }
    if (info.readCount >= info.recordCount) {
        info.state = OUTPUTLOG_STATE_READ_ALL;
        endSearch(log);
    }
}

bool OutputLogController::retryLater(Log &log, const std::string &what, long long skipped)
{
    const std::string name = log.kind->name;
    if (++log.info.failedTries < MAX_FAILED_TRIES) {
        debugLog("[write] " + name + " " + what + "; retried");
        return true;
    }
    const std::string detail =
        name + ": " + what + ", " + std::to_string(skipped) + " records skipped";
    debugLog("[write] " + detail);
    // Sent from the main thread: the collection thread asks the bus for
    // nothing but the owners' searches.
    const std::string event = "EVENTLOG(" + std::to_string(EVENT_LOG_RECORDS_SKIPPED) + "," +
                              EscapeSequence::encode(detail) + ")";
    QMetaObject::invokeMethod(
        m_mainThread.get(), [this, event] { call(ADDR_KEY_EVENT_LOG, event); },
        Qt::QueuedConnection);
    log.info.failedTries = 0;
    return false;
}

bool OutputLogController::isChangeEndDate(const std::string &endDate) const
{
    return endDate != getLogEndDate();
}

std::string OutputLogController::progress(const Log &log)
{
    return log.collector->getLastWriteKey() + "#" + std::to_string(log.collector->handedTotal());
}

bool OutputLogController::drain(Log &log)
{
    // The walk reads and writes the time of every record: one zone look-up
    // for all of them.
    LocalTimeBatch batch;
    // Passes until one takes nothing new: a pass leaves the days it has
    // passed to the next one, and the current day may have records since.
    for (;;) {
        if (log.info.state != OUTPUTLOG_STATE_SEARCHING)
            log.info.passDay.clear();
        const std::string before = progress(log);
        std::string keyAtSearch;
        DrainStep step;
        do
            step = drainStep(log, &keyAtSearch);
        while (step == DrainStep::More && !m_collection->stopping());
        if (step != DrainStep::Done)
            return false;
        if (progress(log) == before)
            return true;
    }
}

OutputLogController::DrainStep OutputLogController::drainStep(Log &log, std::string *keyAtSearch)
{
    OUTPUTLOG_INFO &info = log.info;
    const OUTPUTLOG_STATE state = info.state;
    const long long read = info.readCount;
    const long long handle = info.searchHandle;
    const std::string key = progress(log);
    outputSeq(log);
    const std::string now = progress(log);
    if (info.state == OUTPUTLOG_STATE_SEARCHING && state == OUTPUTLOG_STATE_SEARCHING &&
        read == info.readCount && handle == info.searchHandle && key == now) {
        debugLog(std::string("[drain] ") + log.kind->name + " stopped: batch keeps failing");
        return DrainStep::Stopped;
    }
    if (state != OUTPUTLOG_STATE_SEARCHING && info.state == OUTPUTLOG_STATE_SEARCHING)
        *keyAtSearch = now;
    // A search whose records all went nowhere would be opened again and
    // again from the same key.
    if (state == OUTPUTLOG_STATE_SEARCHING && info.state == OUTPUTLOG_STATE_SEARCH_END &&
        now == *keyAtSearch) {
        debugLog(std::string("[drain] ") + log.kind->name + " stopped: no record written");
        markState(log, OUTPUTLOG_STATE_LATEST);
        return DrainStep::Stopped;
    }
    return info.state == OUTPUTLOG_STATE_LATEST ? DrainStep::Done : DrainStep::More;
}

void OutputLogController::changeDate(Log &log, int termDays)
{
    const std::string tag = std::string("[Change") + (&log == &m_dataLog ? "DataLog" : "EventLog");
    debugLog(tag + "] Start");
    OutputLogCommon *common = OutputLogCommon::instance();
    const std::string lastKey = log.collector->getLastWriteKey();
    // The end day is complete only when the clock has gone past it; set
    // back, it stays open for the records still to come.
    const std::string end = log.collector->getEndDate();
    if (getLogEndDate() > end && common->getDate(lastKey) == end) {
        log.info.outputType = OUTPUTLOG_TYPE_LAST;
        drain(log);
        log.collector->closeData(log.collector->getLastWriteKey());
    }
    moveEndDate(log, termDays);
    debugLog(tag + "] End");
}

// ---- requests to the owners

int OutputLogController::execBeginSearch(Log &log, const std::string &from, const std::string &to,
                                         long long *handle, long long *count)
{
    const std::string upper = log.kind->upperName;
    ReplyReader reader(
        call(log.kind->owner, "BEGIN_SEARCH_" + upper + "_ASC(" + from + "," + to + ")"));
    if (!reader.read(("RES_BEGIN_SEARCH_" + upper + "_ASC{%n}").c_str()))
        return -1;
    const long long code = reader.number(0);
    if (code != 0)
        return int(code);
    if (!reader.read("{%n}"))
        return -1;
    const long long foundHandle = reader.number(0);
    if (!reader.read("{%n}"))
        return -1;
    *handle = foundHandle;
    *count = reader.number(0);
    return 0;
}

int OutputLogController::execGetSearch(Log &log, long long handle, long long offset, int n,
                                       std::vector<std::string> *lines, int *received)
{
    const std::string upper = log.kind->upperName;
    ReplyReader reader(call(log.kind->owner, "GET_SEARCH_" + upper + "(" + std::to_string(handle) +
                                                 "," + std::to_string(offset) + "," +
                                                 std::to_string(n) + ")"));
    if (!reader.read(("RES_GET_SEARCH_" + upper + "{%n}").c_str()) || reader.number(0) != 0)
        return -1;
    const bool data = &log == &m_dataLog;
    const char *group = data ? "{%t,%s,%n,%n,%n,%n,%n,%n,%n,%n,%n}" : "{%t,%n,%s}";
    *received = 0;
    for (int i = 0; i < n && reader.read(group); ++i) {
        std::string line = recordTimeText(reader.number(0)) + ",";
        if (data) {
            line += EscapeSequence::encode(reader.string(1));
            for (int v = 2; v <= 10; ++v)
                line += "," + std::to_string(reader.number(v));
        } else {
            line +=
                std::to_string(reader.number(1)) + "," + EscapeSequence::encode(reader.string(2));
        }
        lines->push_back(line);
        ++*received;
    }
    return 0;
}

int OutputLogController::execEndSearch(Log &log, long long handle)
{
    const std::string upper = log.kind->upperName;
    ReplyReader reader(
        call(log.kind->owner, "END_SEARCH_" + upper + "(" + std::to_string(handle) + ")"));
    return reader.read(("RES_END_SEARCH_" + upper + "{%n}").c_str()) ? 0 : -1;
}

// ---- saves

std::string OutputLogController::stagingFolder(const Log &log) const
{
    return stagingFolderOf(&log == &m_dataLog);
}

std::string OutputLogController::stagingFolderOf(bool dataLog)
{
    return dataLog ? OutputLogPaths::getSaveDataLogCSVPath()
                   : OutputLogPaths::getSaveEventLogCSVPath();
}

bool OutputLogController::stageLog(Log &log, std::string *folder)
{
    OutputLogCommon::instance()->deleteDirectory(stagingFolder(log), FILTER_LOG_CSV);
    log.info.outputType = OUTPUTLOG_TYPE_LAST;
    // A log that could not be brought up to date is not output as if it were.
    const bool ok = drain(log);
    log.info.outputType = OUTPUTLOG_TYPE_NORMAL;
    // The clearing removed the folder itself; asking for it again makes it.
    *folder = stagingFolder(log);
    return ok && log.collector->outputData(*folder);
}

// stageLog for a job: the collection thread brings the log up to date, in
// order with the periodic steps, and lists its day files; the staging folder
// is cleared and the files copied on the job thread (copyStaged): the copy
// touches no collector. The files stay as listed while it runs, as the
// periodic step pauses after a catch-up and only the jobs, one at a time,
// use the staging folders; a day completed at midnight meanwhile is copied
// from its completed file.
OutputLogController::StagedLog OutputLogController::stageForJob(Log &log)
{
    auto staged = std::make_shared<StagedLog>();
    staged->dataLog = &log == &m_dataLog;
    if (!m_collection->run([this, &log, staged] { drainForJob(log, staged.get()); },
                           &JobRunner::cancelled))
        return StagedLog{staged->dataLog, false, {}, {}};
    return *staged;
}

void OutputLogController::drainForJob(Log &log, StagedLog *staged)
{
    log.info.outputType = OUTPUTLOG_TYPE_LAST;
    const bool drained = drain(log);
    log.info.outputType = OUTPUTLOG_TYPE_NORMAL;
    if (!drained) {
        qWarning("%s not staged: its day files could not be brought up to date", log.kind->name);
        return;
    }
    staged->days = log.collector->copyPlan();
    staged->drained = true;
}

bool OutputLogController::copyStaged(StagedLog &staged)
{
    if (!staged.drained)
        return false;
    OutputLogCommon::instance()->deleteDirectory(stagingFolderOf(staged.dataLog), FILTER_LOG_CSV);
    // The clearing removed the folder itself; asking for it again makes it.
    staged.folder = stagingFolderOf(staged.dataLog);
    if (OutputLogCollector::copyDays(staged.days, staged.folder))
        return true;
    if (!JobRunner::cancelled())
        qWarning("%s not staged: its day files could not be copied",
                 staged.dataLog ? DATA_LOG.name : EVENT_LOG.name);
    OutputLogCommon::instance()->deleteDirectory(staged.folder, FILTER_LOG_CSV);
    staged.folder.clear();
    return false;
}

int OutputLogController::saveLogCSV(Log &log, const std::string &archive)
{
    std::string staging;
    bool ok = false;
    if (!m_collection->run([this, &log, &staging, &ok] { ok = stageLog(log, &staging); }))
        return -1;
    if (ok)
        ok = OutputLogCommon::instance()->createArchiveZipFolder(staging, archive);
    OutputLogCommon::instance()->deleteDirectory(staging, FILTER_LOG_CSV);
    return ok ? 0 : -1;
}

int OutputLogController::saveEventLogCSV(const std::string &archive)
{
    return saveLogCSV(m_eventLog, archive);
}

int OutputLogController::saveDataLogCSV(const std::string &archive)
{
    return saveLogCSV(m_dataLog, archive);
}

// Saves and PDFs read every day file and run child programs, which takes
// from seconds to minutes with a long log. For a console they run as jobs:
// what needs the components (the language, asking for the UPS information)
// runs on the main thread when the job's turn comes, the rest on the job
// thread: it has the collection thread bring the day files up to date and
// waits for it, then clears the staging folders, copies the day files,
// writes and packs. The console gets its reply when the job has ended.
// Called otherwise, the job runs at once on the caller's thread, which then
// waits for the collection thread.
int OutputLogController::runJob(const std::string &command, JobRunner::Prepare prepare,
                                JobRunner::Work work)
{
    const std::string replyPrefix = "RES_" + command + "{";
    if (!DeferredReply::available()) {
        const int rc = JobRunner::runNow(prepare, work, nullptr);
        m_reply = CommunicationData(replyPrefix + std::to_string(rc) + "}");
        return rc;
    }
    if (m_jobs->queued() >= MAX_QUEUED_JOBS) {
        const std::string refusal =
            command + " refused: " + std::to_string(m_jobs->queued()) + " log outputs waiting";
        qWarning("%s", refusal.c_str());
        debugLog("[CMD] " + refusal);
        m_reply = CommunicationData(replyPrefix + "-1}");
        return -1;
    }
    const std::string owner = DeferredReply::owner();
    DeferredReply::Completion completion = DeferredReply::take();
    m_jobs->post(
        std::move(prepare), std::move(work),
        [completion, replyPrefix, command](int rc) {
            debugLog("[CMD] " + command + " : end " + std::to_string(rc));
            completion(replyPrefix + std::to_string(rc) + "}");
        },
        owner);
    m_reply = CommunicationData(replyPrefix + "0}");
    return 0;
}

// On the job thread: packs a staged folder and removes it.
int OutputLogController::packStaged(const std::string &staging, const std::string &archive)
{
    const bool ok = OutputLogCommon::instance()->createArchiveZipFolder(staging, archive);
    OutputLogCommon::instance()->deleteDirectory(staging, FILTER_LOG_CSV);
    if (!ok)
        qWarning("Log archive %s not written", archive.c_str());
    return writtenOrWhy(ok, archive);
}

int OutputLogController::execSaveLogCSV(Log &log, const std::string &language)
{
    const std::string name = log.kind->name;
    debugLog("[CMD] Save" + name + " CSV : start");
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const std::string stamp =
        m_clock->currentDateTime().toString(QStringLiteral("yyyyMMddhhmm")).toStdString();
    const std::string zipName = &log == &m_dataLog ? ZIPNAME_DATA_LOG_CSV : ZIPNAME_EVENT_LOG_CSV;
    const std::string archive =
        dirs->concatPath(dirs->getImportExportDir(), zipName + stamp + LOG_ZIP_EXTENSION);
    return runJob("SAVE_" + std::string(log.kind->upperName), JobRunner::once([this, language] {
                      m_languageSwitch(QString::fromStdString(language));
                      return true;
                  }),
                  [this, &log, archive] {
                      StagedLog staged = stageForJob(log);
                      if (!copyStaged(staged))
                          return -1;
                      return packStaged(staged.folder, archive);
                  });
}

// The log as a PDF beside the saved archives, from the same staged day files
// that a save packs; the data log's day files hold the records without their
// UPS, so its PDF reads the selected UPS's records from the data log's own
// day files. 0 only when the file was written.
int OutputLogController::execMakePdf(Log &log, const std::string &upsId)
{
    const std::string upper = log.kind->upperName;
    debugLog("[CMD] MakePdf " + std::string(log.kind->name) + " : start");
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const bool data = &log == &m_dataLog;
    const std::string stamp =
        m_clock->currentDateTime().toString(QStringLiteral("yyyyMMddhhmm")).toStdString();
    const std::string name = (data ? ZIPNAME_DATA_LOG_CSV : ZIPNAME_EVENT_LOG_CSV) + stamp + ".pdf";
    const QString pdfPath =
        QString::fromStdString(dirs->concatPath(dirs->getImportExportDir(), name));
    if (!data) {
        return runJob("MAKE_PDF_" + upper, nullptr, [this, &log, pdfPath] {
            StagedLog staged = stageForJob(log);
            if (!copyStaged(staged))
                return -1;
            const QString folder = QString::fromStdString(staged.folder);
            OutputLogPdf pdf;
            pdf.addStagedFolder(folder);
            const bool ok = pdf.write(pdfPath, folder);
            OutputLogCommon::instance()->deleteDirectory(staged.folder, FILTER_LOG_CSV);
            return writtenOrWhy(ok, pdfPath.toStdString());
        });
    }
    auto staging = std::make_shared<std::string>();
    auto range = std::make_shared<DataLogRange>();
    range->upsId = upsId;
    range->storePrefix =
        QString::fromStdString(dirs->concatPath(dirs->getDataDir(), DATA_LOG_STORE_NAME));
    return runJob("MAKE_PDF_" + upper, JobRunner::once([this, range, staging] {
                      // Taken when the job starts, as the search of the owner took it.
                      const std::string endDate = getLogEndDate();
                      range->from = OutputLogCommon::readWallClock(
                          startDateFor(m_dataLogTermDays, endDate) + DEFAULT_KEY_TIME);
                      range->to = OutputLogCommon::readWallClock(
                          OutputLogCommon::instance()->getAddDate(endDate, 1) + DEFAULT_KEY_TIME);
                      range->titles =
                          QString::fromStdString(OutputLogUtils::instance()->getCSVDataLogTitle());
                      return range->from.isValid() && range->to.isValid();
                  }),
                  [range, staging, pdfPath] {
                      OutputLogCommon::instance()->deleteDirectory(
                          OutputLogPaths::getSaveDataLogCSVPath(), FILTER_LOG_CSV);
                      // The clearing removed the folder itself; asking for it again makes it.
                      *staging = OutputLogPaths::getSaveDataLogCSVPath();
                      const QString folder = QString::fromStdString(*staging);
                      const QString rows = QDir(folder).filePath(QStringLiteral("datalog.csv"));
                      OutputLogPdf pdf;
                      pdf.addFile(rows);
                      if (!stageDataLogRows(*range, rows)) {
                          OutputLogCommon::instance()->deleteDirectory(*staging, FILTER_LOG_CSV);
                          return RefusalCodes::FAILED;
                      }
                      const bool ok = pdf.write(pdfPath, folder);
                      OutputLogCommon::instance()->deleteDirectory(*staging, FILTER_LOG_CSV);
                      return writtenOrWhy(ok, pdfPath.toStdString());
                  });
}

// On the job thread: the records of one UPS in the data log's day files, in
// the columns of the log's CSV files, as one staged file. The data log only
// ever appends to its files, so reading them beside it is safe; a line still
// being written does not read as a record and is left out.
bool OutputLogController::stageDataLogRows(const DataLogRange &range, const QString &file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream stream(&out);
    stream.setCodec("UTF-16LE");
    stream.setGenerateByteOrderMark(true);
    stream << range.titles << QLatin1Char('\n');
    LogDB store(range.storePrefix.toStdString());
    store.DisableAppend();
    OutputCSVDataLog format{std::string(), std::string()};
    // A day at a time, so that no more than a day of lines is held.
    for (QDateTime day = range.from; day < range.to; day = day.addDays(1)) {
        if (JobRunner::cancelled())
            return false;
        const QDateTime next = std::min(day.addDays(1), range.to);
        for (const std::string &line :
             store.Select(day.toMSecsSinceEpoch(), next.toMSecsSinceEpoch())) {
            std::vector<parameter> values;
            std::vector<char> area;
            if (!parseRecordLine(line, "%t,%s", &values, &area) ||
                range.upsId != values[1].value.text)
                continue;
            const std::string row = format.convToLogFormat(line);
            if (!row.empty())
                stream << QString::fromStdString(row) << QLatin1Char('\n');
        }
    }
    stream.flush();
    return out.error() == QFileDevice::NoError;
}

int OutputLogController::execSaveEventLogCSV(const std::string &language)
{
    return execSaveLogCSV(m_eventLog, language);
}

int OutputLogController::execSaveDataLogCSV(const std::string &language)
{
    return execSaveLogCSV(m_dataLog, language);
}

int OutputLogController::execSaveSystemInfoLog(const std::string &upsId,
                                               const std::string &language)
{
    debugLog("[CMD] SaveSystemInfoLog : start");
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const std::string archive =
        dirs->concatPath(dirs->getImportExportDir(), ZIPNAME_SYSTEM_INFO + LOG_ZIP_EXTENSION);
    // The UPS information line, asked of the components when the job's turn
    // comes and written by the job thread with the rest of the bundle.
    auto upsInfoLine = std::make_shared<std::string>();
    // Why the save is refused before anything is packed, told to the console
    // as the job's result; the log staging is skipped then.
    auto refusal = std::make_shared<int>(0);
    return runJob(
        "SAVE_SYSTEM_INFO", JobRunner::once([this, upsId, language, refusal, upsInfoLine] {
            m_languageSwitch(QString::fromStdString(language));
            const int known = upsInfoLogData(upsId, upsInfoLine.get());
            if (known == 0)
                return true;
            if (known == RefusalCodes::NO_OS_NAME) {
                qWarning("System information not saved: this computer tells no OS name");
                *refusal = known;
                return true;
            }
            qWarning("System information not saved: no UPS or computer information for %s",
                     upsId.c_str());
            return false;
        }),
        [this, archive, upsInfoLine, refusal] {
            if (*refusal != 0)
                return *refusal;
            // As before, a log that cannot be staged is left out of the
            // archive rather than failing it.
            StagedLog dataStaging = stageForJob(m_dataLog);
            StagedLog eventStaging = stageForJob(m_eventLog);
            OutputLogCommon *common = OutputLogCommon::instance();
            CommonDirUtils *dirs = CommonDirUtils::instance();
            common->deleteDirectory(OutputLogPaths::getSaveSystemInfoPath(), FILTER_LOG_ZIP);
            // Asked again: the clearing removed the folder itself.
            const std::string folder = OutputLogPaths::getSaveSystemInfoPath();
            const std::string upsInfo =
                dirs->concatPath(folder, LOGNAME_UPS_INFO_LOG + LOG_CSV_EXTENSION);
            if (createUpsInfoLogFile(upsInfo, *upsInfoLine) != 0) {
                qWarning("System information not saved: %s not written", upsInfo.c_str());
                common->deleteDirectory(folder, FILTER_LOG_ZIP);
                return -1;
            }
            // As before, a log that cannot be staged is left out of the
            // archive rather than failing it. A cancelled save goes no
            // further: the agent's stop waits for it.
            if (copyStaged(dataStaging))
                packStaged(dataStaging.folder,
                           dirs->concatPath(folder, ZIPNAME_DATA_LOG_CSV + LOG_ZIP_EXTENSION));
            if (!JobRunner::cancelled() && copyStaged(eventStaging))
                packStaged(eventStaging.folder,
                           dirs->concatPath(folder, ZIPNAME_EVENT_LOG_CSV + LOG_ZIP_EXTENSION));
            if (JobRunner::cancelled()) {
                common->deleteDirectory(folder, FILTER_LOG_ZIP);
                return -1;
            }
            const int rc = writtenOrWhy(common->createArchiveZipFolder(folder, archive), archive);
            common->deleteDirectory(folder, FILTER_LOG_ZIP);
            return rc;
        });
}

int OutputLogController::upsInfoLogData(const std::string &upsId, std::string *line)
{
    const std::vector<std::string> ups = getSystemUpsInfo(upsId);
    if (ups.empty())
        return -1;
    bool noOsName = false;
    const std::vector<std::string> pc = getSystemPCInfo(upsId, &noOsName);
    if (pc.empty())
        return noOsName ? RefusalCodes::NO_OS_NAME : RefusalCodes::FAILED;
    *line = makeUpsInfoLogData(pc, ups);
    return 0;
}

int OutputLogController::saveUpsInfoLogCSV(const std::string &upsId, const std::string &filePath)
{
    std::string line;
    const int known = upsInfoLogData(upsId, &line);
    return known != 0 ? known : createUpsInfoLogFile(filePath, line);
}

std::vector<std::string> OutputLogController::getSystemUpsInfo(const std::string &upsId)
{
    ReplyReader reader(
        call(ADDR_KEY_UPS_CTRL, "GET_SYSTEM_UPS_INFO(" + EscapeSequence::encode(upsId) + ")"));
    if (!reader.read("RES_GET_SYSTEM_UPS_INFO{%n}") || reader.number(0) != 0 ||
        !reader.read("{%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s}"))
        return {};
    std::vector<std::string> values;
    for (int i = 0; i < 11; ++i)
        values.push_back(reader.string(i));
    return values;
}

std::vector<std::string> OutputLogController::getSystemPCInfo(const std::string &upsId,
                                                              bool *refused)
{
    ReplyReader reader(
        call(ADDR_KEY_OS_CTRL, "GET_SYSTEM_PC_INFO(" + EscapeSequence::encode(upsId) + ")"));
    if (!reader.read("RES_GET_SYSTEM_PC_INFO{%n}"))
        return {};
    if (reader.number(0) != 0) {
        if (refused)
            *refused = true;
        return {};
    }
    if (!reader.read("{%s,%s}"))
        return {};
    return {reader.string(0), reader.string(1)};
}

std::string OutputLogController::makeUpsInfoLogData(const std::vector<std::string> &pc,
                                                    const std::vector<std::string> &ups)
{
    std::string line = csvQuoted(
        m_clock->currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString());
    for (const std::string &value : pc)
        line += "," + csvQuoted(value);
    for (const std::string &value : ups)
        line += "," + csvQuoted(value);
    return line;
}

int OutputLogController::createUpsInfoLogFile(const std::string &filePath, const std::string &line)
{
    QFile file(QString::fromStdString(filePath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return -1;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    const QByteArray bytes = QByteArray::fromStdString(line + "\n");
    const bool ok = file.write(bytes) == bytes.size();
    file.close();
    return ok && file.error() == QFileDevice::NoError ? 0 : -1;
}
