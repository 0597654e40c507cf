/*
 * Stores UPS measurements as text lines in day files and answers the text commands that search
 * them. Serve hands a command to the store thread, where ComDispatch reads its name and calls the
 * matching handler from one table; a handler's normal reply is a "RES_" name followed by groups in
 * braces, the first being the result code. Beginning a search keeps only the places of the
 * matching records, in m_searches under a handle. The page and sampling commands use that handle
 * to read the lines, until the search is ended or cleared.
 */
#include "DataLog.h"

#include "SharedConstants.h"

#include "CommonDirUtils.h"
#include "EscapeSequence.h"
#include "LocalTimeBatch.h"
#include "MessageGrammar.h"
#include "ReturnFreedMemory.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <unistd.h>

namespace {

const char *const CMD_GET_HEADLINE = "GET_HEADLINE_DATALOG";
const char *const CMD_INIT_SEARCH = "INIT_SEARCH_DATALOG";
const char *const CMD_BEGIN_SEARCH = "BEGIN_SEARCH_DATALOG";
const char *const CMD_BEGIN_SEARCH_ASC = "BEGIN_SEARCH_DATALOG_ASC";
const char *const CMD_GET_SEARCH = "GET_SEARCH_DATALOG";
const char *const CMD_GET_SAMPLING = "GET_SEARCH_SAMPLING_DATALOG";
const char *const CMD_END_SEARCH = "END_SEARCH_DATALOG";
const char *const CMD_DELETE_ALL = "DELETE_ALL_DATALOG";

const char *const VALUES_FORMAT = "%n,%n,%n,%n,%n,%n,%n,%n,%n";

const std::string PARSE_ERROR = "PARSE_ERROR";
const std::string UNKNOWN_COMMAND = "UNKNOWN_COMMAND";

// Numbers of the commands are 32-bit on the wire.
int low32(long long value)
{
    // Keeps the lower 32 bits and reads them as signed: 4294967297 becomes 1, and 4294967295
    // becomes -1, which the callers then treat like any other negative number.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// A measurement beyond 16 bits is held at the nearest end, never wrapped
// into a number of the other sign.
int16_t clamp16(long long value)
{
    return static_cast<int16_t>(std::clamp<long long>(value, INT16_MIN, INT16_MAX));
}

std::string group(const std::string &text)
{
    return "{" + text + "}";
}

std::string valuesRow(const long long *values)
{
    std::string row;
    for (int i = 0; i < DataElement::VALUE_COUNT; ++i) {
        if (i)
            row += ',';
        row += std::to_string(values[i]);
    }
    return group(row);
}

std::string result(const std::string &reply, int code)
{
    return reply + group(std::to_string(code));
}

// A writable copy of a text with room for the strings Parse copies out of it.
struct ParseBuffer
{
    explicit ParseBuffer(const std::string &text)
        : text(text.begin(), text.end()), area(text.size() + 2)
    {
        // Parse works on a C string, so the terminator is added here. Inside the constructor the
        // plain name is the parameter; this-> reaches the member.
        this->text.push_back('\0');
    }
    std::vector<char> text;
    std::vector<char> area;
};
} // namespace

// m_clock has to be set before the body runs, because SetTerm truncates at once and asks it for
// today's date. Creating the object may therefore already remove old days. An empty clock falls
// back to GetNowTime.
DataLog::DataLog(int termWeeks, Clock clock)
    : LogDB(CommonDirUtils::instance()->concatPath(CommonDirUtils::instance()->getDataDir(),
                                                   DATA_LOG_STORE_NAME),
            FileWorkThread::READ_WAIT_MS),
      m_clock(clock ? std::move(clock) : Clock(GetNowTime)),
      m_directory(CommonDirUtils::instance()->getDataDir()),
      m_storeThread(std::make_unique<FileWorkThread>(QStringLiteral("data log store")))
{
    SetTerm(termWeeks);
}

DataLog::~DataLog()
{
    // The search that runs ends before the store goes.
    m_storeThread.reset();
    truncateByTerm();
}

bool DataLog::IsCommand(const std::string &text)
{
    // Only the name is checked, not the arguments. Without a "(" find gives npos and substr takes
    // the whole text, so a bare DELETE_ALL_DATALOG is recognised too.
    return HandlerOf(text.substr(0, text.find('('))) != nullptr;
}

const DataLog::Handler *DataLog::HandlerOf(const std::string &name)
{
    // The table is static, so the pointer handed out stays valid. IsCommand and ComDispatch both
    // look names up here: an entry added to it is accepted and served without another change.
    static const std::pair<const char *, Handler> handlers[] = {
        {CMD_GET_HEADLINE, [](DataLog &log, char *c, char *a) { return log.getHeadline(c, a); }},
        {CMD_INIT_SEARCH, [](DataLog &log, char *, char *) { return log.initSearch(); }},
        {CMD_BEGIN_SEARCH,
         [](DataLog &log, char *c, char *a) {
             return log.beginSearch("RES_BEGIN_SEARCH_DATALOG", false, c, a);
         }},
        {CMD_BEGIN_SEARCH_ASC,
         [](DataLog &log, char *c, char *a) {
             return log.beginSearch("RES_BEGIN_SEARCH_DATALOG_ASC", true, c, a);
         }},
        {CMD_GET_SEARCH, [](DataLog &log, char *c, char *a) { return log.getSearch(c, a); }},
        {CMD_GET_SAMPLING,
         [](DataLog &log, char *c, char *a) { return log.getSamplingSearch(c, a); }},
        {CMD_END_SEARCH, [](DataLog &log, char *c, char *a) { return log.endSearch(c, a); }},
        {CMD_DELETE_ALL, [](DataLog &log, char *, char *) { return log.deleteAll(); }},
    };
    for (const auto &handler : handlers) {
        if (name == handler.first)
            return &handler.second;
    }
    return nullptr;
}

std::string DataLog::Serve(const std::string &text, FileWorkThread::Then then)
{
    // The text is captured by value because the job runs on another thread and must not depend on
    // the caller's string.
    return m_storeThread->answer([this, text] { return ComDispatch(text); }, std::move(then));
}

int DataLog::SetTerm(int termWeeks)
{
    // An out-of-range term is brought to the nearest end and still used. The new term takes effect
    // immediately, and the value returned is that of the truncation, not of the check.
    m_term = std::clamp(termWeeks, 0, MAX_TERM_WEEKS);
    if (m_term != termWeeks)
        qWarning("DataLog: term %d weeks out of range, %d used", termWeeks, m_term);
    return truncateByTerm();
}

int DataLog::truncateByTerm()
{
    // Stepped by calendar date so that a summer-time change cannot shift the
    // limit by a day; the store removes the days before the limit's day.
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_clock()).date();
    // With a term of 1 week, 20 March gives 12 March (8 days back); a term of 0 gives yesterday.
    // Noon is used as the time of day because it is far from the hours that a summer-time change
    // skips or repeats.
    const QDate limitDay = today.addDays(-(7LL * m_term + 1));
    const long long limit = QDateTime(limitDay, QTime(12, 0)).toMSecsSinceEpoch();
    return Truncate(limit, TRUNCATE_DAYS);
}

int DataLog::Record(const std::string &upsId, const std::string &values)
{
    ParseBuffer buffer(values);
    char *cursor = buffer.text.data();
    char *area = buffer.area.data();
    parameter parsed[DataElement::VALUE_COUNT + 1];
    if (Parse(&cursor, VALUES_FORMAT, parsed, &area) != 0)
        return -1;

    // The id is encoded before it is joined to fields separated by commas. The line carries no
    // time: Append gets it separately, and parseLine expects it as the first field of a stored
    // line.
    std::string line = EscapeSequence::encode(upsId);
    for (int i = 0; i < DataElement::VALUE_COUNT; ++i)
        line += "," + std::to_string(clamp16(parsed[i].value.number));
    // A failed write shows only as a higher LostCount, so the count is compared before and after
    // Append.
    const unsigned long long lostBefore = LostCount();
    Append(m_clock(), line);
    return LostCount() == lostBefore ? 0 : -1;
}

// Leaves element untouched when the line does not parse, as nothing is assigned before the whole
// format has matched.
bool DataLog::parseLine(const std::string &line, DataElement &element)
{
    ParseBuffer buffer(line);
    char *cursor = buffer.text.data();
    char *area = buffer.area.data();
    parameter parsed[DataElement::VALUE_COUNT + 3];
    if (Parse(&cursor, "%t,%s,%n,%n,%n,%n,%n,%n,%n,%n,%n", parsed, &area) != 0)
        return false;
    element.time = parsed[0].value.number;
    element.upsId = parsed[1].value.text;
    for (int i = 0; i < DataElement::VALUE_COUNT; ++i)
        element.values[i] = clamp16(parsed[i + 2].value.number);
    element.line = line;
    return true;
}

std::string DataLog::ComDispatch(const std::string &text)
{
    // The buffer lives only until the handler returns, and parsed strings point into its area, so
    // a handler has to copy any text it keeps. The cursor is passed on where the name ended, which
    // is why the handlers' formats begin with "(".
    ParseBuffer buffer(text);
    char *cursor = buffer.text.data();
    char *area = buffer.area.data();
    parameter parsed[2];
    if (Parse(&cursor, "%i", parsed, &area) != 0)
        return PARSE_ERROR;
    const std::string name = parsed[0].value.text;
    // The name's copy stays at the start of the area; the rest is free.
    area = buffer.area.data() + name.size() + 1;

    const Handler *handler = HandlerOf(name);
    return handler ? (*handler)(*this, cursor, area) : UNKNOWN_COMMAND;
}

std::string DataLog::getHeadline(char *cursor, char *area)
{
    const std::string reply = "RES_GET_HEADLINE_DATALOG";
    parameter parsed[3];
    if (Parse(&cursor, "(%n", parsed, &area) != 0)
        return PARSE_ERROR;
    const int count = low32(parsed[0].value.number);
    bool byId = false;
    std::string upsId;
    // The id is optional. When this part does not match, byId stays false and records of every UPS
    // count.
    if (Parse(&cursor, ",%s)", parsed, &area) == 0) {
        byId = true;
        upsId = parsed[0].value.text;
    }

    std::string groups;
    if (count > 0) {
        // Up to 20 lines are fetched for each one wanted, so that an id filter has lines to choose
        // from: a count of 5 looks through at most 100 and may still return fewer than 5. The
        // product is formed in 64 bits and capped, since GetHeadLine is given an int.
        const long long wanted = std::min<long long>(20LL * count, INT_MAX);
        int taken = 0;
        for (const std::string &line : GetHeadLine(static_cast<int>(wanted))) {
            if (taken >= count)
                break;
            DataElement element;
            // One unreadable line fails the whole reply, and the groups gathered so far are
            // dropped.
            if (!parseLine(line, element))
                return result(reply, -1);
            if (byId && element.upsId != upsId)
                continue;
            groups += group(line);
            ++taken;
        }
    }
    return result(reply, 0) + groups;
}

int DataLog::newHandle() const
{
    // Finds the lowest free handle, relying on m_searches being ordered by handle. If
    // FIRST_HANDLE, the next one and the one three above it are taken, the loop stops at the gap
    // and returns FIRST_HANDLE + 2. A handle is thus used again after its search has ended.
    int handle = FIRST_HANDLE;
    for (const auto &search : m_searches) {
        if (search.first < handle)
            continue;
        if (search.first != handle)
            break;
        ++handle;
    }
    return handle;
}

bool DataLog::readRecord(const std::string &line, std::string *upsId, int16_t *values)
{
    // Does the work of parseLine but reuses two member buffers, which spares an allocation for
    // each record of a long search. Because of these shared buffers it must not run on two threads
    // at once.
    m_parseText.assign(line.begin(), line.end());
    m_parseText.push_back('\0');
    m_parseArea.resize(line.size() + 2);
    char *cursor = m_parseText.data();
    char *area = m_parseArea.data();
    parameter parsed[DataElement::VALUE_COUNT + 3];
    if (Parse(&cursor, "%t,%s,%n,%n,%n,%n,%n,%n,%n,%n,%n", parsed, &area) != 0)
        return false;
    upsId->assign(parsed[1].value.text);
    for (int i = 0; i < DataElement::VALUE_COUNT; ++i)
        values[i] = clamp16(parsed[i + 2].value.number);
    return true;
}

size_t DataLog::Search::fileIndex(long long place) const
{
    // Records are held in file order for both directions. Of 10 records, place 0 is index 0 when
    // ascending and 9 when descending. The place must be below the number of records, or the
    // unsigned subtraction wraps.
    return ascending ? size_t(place) : records.size() - 1 - size_t(place);
}

std::string DataLog::beginSearch(const std::string &reply, bool ascending, char *cursor, char *area)
{
    parameter parsed[3];
    if (Parse(&cursor, "(%t,%t", parsed, &area) != 0)
        return PARSE_ERROR;
    // Both limits are copied out now, because the next Parse fills the same array.
    const long long from = parsed[0].value.number;
    const long long to = parsed[1].value.number;
    bool byId = false;
    std::string upsId;
    if (Parse(&cursor, ",%s)", parsed, &area) == 0) {
        byId = true;
        upsId = parsed[0].value.text;
    }

    Statistics stats;
    for (int i = 0; i < DataElement::VALUE_COUNT; ++i) {
        // Each extreme starts at the opposite end of the range, so the first record kept replaces
        // both.
        stats.maximum[i] = INT16_MIN;
        stats.minimum[i] = INT16_MAX;
        stats.sum[i] = 0;
    }
    // The statistics do not depend on the order, so one pass in file order
    // serves both kinds of search.
    LocalTimeBatch batch;
    std::string recordId;
    int16_t values[DataElement::VALUE_COUNT];
    const auto take = [&](const std::string &line, long long) {
        if (!readRecord(line, &recordId, values))
            return Take::Fail;
        // The filter comes before the sums, so the statistics cover exactly the records that are
        // kept.
        if (byId && recordId != upsId)
            return Take::Skip;
        for (int i = 0; i < DataElement::VALUE_COUNT; ++i) {
            stats.maximum[i] = std::max<long long>(stats.maximum[i], values[i]);
            stats.minimum[i] = std::min<long long>(stats.minimum[i], values[i]);
            stats.sum[i] += values[i];
        }
        return Take::Keep;
    };
    Search search;
    search.ascending = ascending;
    if (!SelectPositions(from, to, take, &search.records))
        return result(reply, -1);

    // The handle is chosen only after the selection succeeded, so a failed search leaves nothing
    // in m_searches. An empty result does get a handle, which has to be ended like any other.
    const int handle = newHandle();
    const long long n = static_cast<long long>(search.records.size());
    m_searches[handle] = std::move(search);

    std::string text = result(reply, 0) + group(std::to_string(handle)) + group(std::to_string(n));
    // Without records there are no statistics to report, and the averages below would divide by
    // zero.
    if (n == 0)
        return text;
    long long average[DataElement::VALUE_COUNT];
    // Adding half of n rounds a sum of zero or more to the nearest whole number: 10 over 4 records
    // gives (10 + 2) / 4 = 3.
    for (int i = 0; i < DataElement::VALUE_COUNT; ++i)
        average[i] = (stats.sum[i] + n / 2) / n;
    return text + valuesRow(stats.maximum) + valuesRow(stats.minimum) + valuesRow(average);
}

std::string DataLog::getSearch(char *cursor, char *area)
{
    const std::string reply = "RES_GET_SEARCH_DATALOG";
    parameter parsed[4];
    if (Parse(&cursor, "(%n,%n,%n)", parsed, &area) != 0)
        return PARSE_ERROR;
    const auto found = m_searches.find(low32(parsed[0].value.number));
    const long long start = low32(parsed[1].value.number);
    const long long count = low32(parsed[2].value.number);
    if (found == m_searches.end() || start < 0)
        return result(reply, -1);

    const Search &search = found->second;
    const long long size = static_cast<long long>(search.records.size());
    std::string text = result(reply, 0);
    // The page is cut at the end of the result: with 10 records, start 8 and count 5 give end 10
    // and two lines. A start past the end, or a count of zero or less, is answered with code 0 and
    // no lines. Both numbers came from 32 bits, so their sum cannot overflow.
    const long long end = std::min(size, start + count);
    if (count <= 0 || start >= end)
        return text;
    // The page's lines lie together in the files: read them in one go.
    const size_t first = std::min(search.fileIndex(start), search.fileIndex(end - 1));
    // For a descending search of 10 records, start 0 and count 3 map to indexes 9 and 7, so the
    // range read is 7 up to but not including 10, taken backwards.
    search.records.forEachLine(first, first + size_t(end - start), !search.ascending,
                               [&](const char *line, size_t length) {
                                   text += '{';
                                   text.append(line, length);
                                   text += '}';
                               });
    return text;
}

std::string DataLog::getSamplingSearch(char *cursor, char *area)
{
    const std::string reply = "RES_GET_SEARCH_SAMPLING_DATALOG";
    parameter parsed[5];
    if (Parse(&cursor, "(%n,%n,%n,%n)", parsed, &area) != 0)
        return PARSE_ERROR;
    const auto found = m_searches.find(low32(parsed[0].value.number));
    const long long start = low32(parsed[1].value.number);
    const long long range = low32(parsed[2].value.number);
    const long long number = low32(parsed[3].value.number);
    if (found == m_searches.end())
        return result(reply, -1);
    const Search &search = found->second;
    const long long size = static_cast<long long>(search.records.size());
    // Unlike a page, a range that reaches past the end is refused, not cut. The check also keeps
    // every index computed below within the records.
    if (start < 0 || range < 0 || start >= size || number < 1 || start + range > size)
        return result(reply, -1);

    std::string text = result(reply, 0);
    // Spreads the picks evenly from start: a range of 100 and a number of 4 give offsets 0, 25, 50
    // and 75. If number exceeds range, records repeat: 3 and 6 give 0, 0, 1, 1, 2, 2.
    for (long long i = 0; i < number; ++i)
        text += group(search.records.line(search.fileIndex(start + (i * range) / number)));
    return text;
}

std::string DataLog::endSearch(char *cursor, char *area)
{
    const std::string reply = "RES_END_SEARCH_DATALOG";
    parameter parsed[2];
    if (Parse(&cursor, "(%n)", parsed, &area) != 0)
        return PARSE_ERROR;
    const int handle = low32(parsed[0].value.number);
    if (m_searches.erase(handle) == 0)
        return result(reply, -1);
    returnFreedMemory();
    return result(reply, 0);
}

std::string DataLog::initSearch()
{
    // Only descending searches are dropped; ascending ones stay until END_SEARCH_DATALOG names
    // their handle. erase returns the next element, so the iterator moves on by itself in that
    // branch.
    for (auto search = m_searches.begin(); search != m_searches.end();) {
        if (search->second.ascending)
            ++search;
        else
            search = m_searches.erase(search);
    }
    returnFreedMemory();
    return "RES_INIT_SEARCH_DATALOG{0}";
}

std::string DataLog::deleteAll()
{
    return result("RES_DELETE_ALL_DATALOG", deleteAllDayFiles());
}

int DataLog::deleteAllDayFiles()
{
    // Every day file goes, whatever its date: a day file of last year would
    // otherwise come back under this year's date. Anything of a day file's
    // name that cannot be removed makes the delete a failure.
    FlushBuffer();
    // If the store stays locked for the whole wait, the command fails before any file has been
    // removed.
    if (!m_storeLock.tryLock(READ_WAIT_MS))
        return -1;
    int code = 0;
    static const QRegularExpression dayFile(QStringLiteral("^datalog[0-9]{4}\\.txt$"));
    // Directories and hidden entries are listed too, so that one bearing a day file's name is
    // noticed: unlink fails on a directory and the result becomes -1.
    const QStringList names = QDir(QString::fromStdString(m_directory))
                                  .entryList(QDir::Files | QDir::Dirs | QDir::System |
                                             QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!dayFile.match(name).hasMatch())
            continue;
        const std::string path = m_directory + "/" + name.toStdString();
        // A file that has already gone counts as deleted. After any other error the loop
        // continues, so -1 can mean that some of the files were removed.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            code = -1;
    }
    m_storeLock.unlock();
    FlushBuffer();
    return code;
}
