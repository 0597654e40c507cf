#pragma once

#include "OutputLog.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The day files of one log over a date range: routes each record to the file
// of its day, completes a day's file when a later day begins, and copies the
// day files out under their final names.
class OutputLogCollector
{
public:
    // namePrefix: the day-file folder joined with the log's file-name prefix.
    // The concrete set calls init() with its extension.
    OutputLogCollector(const std::string &namePrefix, const std::string &startDate,
                       const std::string &endDate);
    virtual ~OutputLogCollector();
    OutputLogCollector(const OutputLogCollector &) = delete;
    OutputLogCollector &operator=(const OutputLogCollector &) = delete;

    // Builds one file object per day, takes days whose final file exists as
    // complete, deletes temporary files left by an earlier run and resumes at
    // the start of the first incomplete day. A record stamped exactly at that
    // day start is accepted.
    void init(const std::string &extension);
    // Moves the set to the days from start to end: the days before start go
    // (the caller removes their files), missing days up to end are added as
    // init() adds them, and every other day keeps what it has copied, days
    // after end (the clock was set back) included.
    void moveTo(const std::string &startDate, const std::string &endDate);

    // True when the record was handed to its day's file. Records of the day
    // of the last write key are taken whatever their stamp (after the clock
    // was set back they are not in order); the caller hands each on once.
    // A record of an earlier day or of a complete one, stamped on it after
    // the clock was set back, is added to that day's file, complete or not.
    // A record of the day after the end date gets that day a file object
    // (the clock entered the day and was set back before the set moved).
    // Refused: other days outside the set and records whose file could not be
    // written (the key then stays, so the record is offered again).
    bool writeData(const std::string &key, const std::string &line);
    // Whether the last refusal of writeData was a file that could not be
    // written, as opposed to a record that does not belong to the set.
    bool lastWriteFailed() const { return m_lastWriteFailed; }
    // Completes the file of the key's day and gives it its final name.
    void closeData(const std::string &key);
    // One day file to copy out: where it lies now, the name it is copied
    // under and where it lies once its day is complete.
    struct DayCopy
    {
        std::string source;
        std::string name;
        std::string completed;
    };
    // The copies outputData makes, without touching the disk, so that
    // another thread can make them with copyDays.
    std::vector<DayCopy> copyPlan() const;
    // Copies each day file into the folder under its final name, never over
    // an existing file; a day without a file is passed over. A day completed
    // since the plan was taken is copied from its completed file. Touches no
    // collector, so any thread may call it; on a job's thread it stops
    // (false) once the job is cancelled.
    static bool copyDays(const std::vector<DayCopy> &days, const std::string &folder);
    // Copies every day file into the folder under its final name.
    bool outputData(const std::string &folder);

    std::string getCompleteFileName(const std::string &filePath) const;
    std::string getLogName(const std::string &day) const;
    // The last write key of the first incomplete day; "" when all are complete.
    std::string getLastKey() const;
    std::string getLastWriteKey() const { return m_lastWriteKey; }
    // How many records of the day were handed on since its file was begun.
    long long handedOn(const std::string &day) const;
    // Records handed on to any day since the set was built: progress, also
    // where the last write key stays (records of earlier days).
    long long handedTotal() const { return m_handedTotal; }
    std::string getStartDate() const { return m_startDate; }
    std::string getEndDate() const { return m_endDate; }
    int dayCount() const { return int(m_days.size()); }
    // The end date, or the last day of the set past it when the clock was
    // set back (a term's length past it at most).
    std::string lastDay() const;
    const OutputLog *dayLog(const std::string &day) const;

    void deleteOutputLog(OutputLog *log);

protected:
    virtual OutputLog *createOutputLog(const std::string &filePath, const std::string &day) = 0;

private:
    void resumeAtFirstIncompleteDay();
    // The farthest day past the end date the set keeps: a term's length, so
    // that one stray date far ahead cannot swell it.
    std::string farthestDay() const;
    bool isInOpenDays(const std::string &key) const;
    bool isDayAfterEnd(const std::string &day) const;
    bool writeToEarlierDay(const std::string &key, const std::string &line);
    // The day's file object, complete when its final file exists (what it
    // holds then counts as copied); a temporary file left by an earlier run
    // is removed, its day copied again.
    void addDay(const std::string &day);

    std::string m_namePrefix;
    std::string m_startDate;
    std::string m_endDate;
    std::string m_lastWriteKey;
    std::string m_extension;
    bool m_lastWriteFailed = false;
    long long m_handedTotal = 0;
    std::map<std::string, std::unique_ptr<OutputLog>> m_days;
};
