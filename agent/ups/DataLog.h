#pragma once

#include "DataElement.h"
#include "LogDB.h"
#include "LogSelection.h"
#include "FileWorkThread.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The data log: the UPS's measurements at a fixed interval in day files
// "datalog" + MMDD of the data directory, kept for a term in weeks, with the
// searches that the consoles and the log output run over them.
//
// A stored line is the time, the UPS id quoted as the grammar's %s reads it,
// and the nine values as signed 16-bit numbers. A search keeps the positions
// of its records in the day files (which it holds open), not copies of them:
// what it found when it began stays what it pages and samples, while its
// memory stays a few bytes a record. Records and the term are the main
// thread's; the commands (searches, the head line, the deletion) read and
// remove the day files on a thread of their own, which alone uses the
// searches' state.
class DataLog : public LogDB
{
public:
    using Clock = std::function<long long()>;

    static constexpr int FIRST_HANDLE = 512;
    // Day files carry no year: with a longer term the removal window would
    // reach last year's files, which bear the names of recent days.
    static constexpr int MAX_TERM_WEEKS = 34;
    static constexpr int TRUNCATE_DAYS = 120;

    // Creates the store and truncates it. clock gives the time of new
    // records and of the truncation.
    explicit DataLog(int termWeeks, Clock clock = Clock());
    ~DataLog();

    // Sets the term (clamped to 0..MAX_TERM_WEEKS) and truncates; 0, or -1
    // when the store was busy.
    int SetTerm(int termWeeks);
    int term() const { return m_term; }

    // values: "%n,%n,%n,%n,%n,%n,%n,%n,%n". 0, or -1 when the text does not
    // read or the line was lost.
    int Record(const std::string &upsId, const std::string &values);

    // Runs one data-log command and returns its reply text.
    std::string ComDispatch(const std::string &text);
    // Whether text is one of ComDispatch's commands.
    static bool IsCommand(const std::string &text);
    // ComDispatch on the store's thread (see FileWorkThread): an empty text
    // when a console's request is answered later; then runs with the reply.
    std::string Serve(const std::string &text, FileWorkThread::Then then);

    // Reads a stored line; false when it does not have the record's form.
    static bool parseLine(const std::string &line, DataElement &element);

private:
    struct Statistics
    {
        long long maximum[DataElement::VALUE_COUNT];
        long long minimum[DataElement::VALUE_COUNT];
        long long sum[DataElement::VALUE_COUNT];
    };

    struct Search
    {
        LogSelection records; // in file order, oldest first
        bool ascending = false;
        // The stored line of the record at this place of the result.
        size_t fileIndex(long long place) const;
    };

    // A command's work, with the text after its name and a free value area.
    using Handler = std::string (*)(DataLog &log, char *cursor, char *area);
    static const Handler *HandlerOf(const std::string &name);
    int truncateByTerm();
    // parseLine without a DataElement, with buffers kept between calls.
    bool readRecord(const std::string &line, std::string *upsId, int16_t *values);
    int deleteAllDayFiles();
    int newHandle() const;

    std::string getHeadline(char *cursor, char *area);
    std::string beginSearch(const std::string &reply, bool ascending, char *cursor, char *area);
    std::string getSearch(char *cursor, char *area);
    std::string getSamplingSearch(char *cursor, char *area);
    std::string endSearch(char *cursor, char *area);
    std::string initSearch();
    std::string deleteAll();

    Clock m_clock;
    std::string m_directory;
    int m_term = 0;
    std::map<int, Search> m_searches;
    std::vector<char> m_parseText;
    std::vector<char> m_parseArea;
    std::unique_ptr<FileWorkThread> m_storeThread;
};
