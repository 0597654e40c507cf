#include "OutputLogCollector.h"

#include "CommonDirUtils.h"
#include "JobRunner.h"
#include "OutputLogCommon.h"
#include "OutputLogNames.h"
#include "OutputLogger.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// The set stays empty until the derived class calls init(): a day needs createOutputLog(), which
// is pure virtual and cannot be reached from this constructor.
OutputLogCollector::OutputLogCollector(const std::string &namePrefix, const std::string &startDate,
                                       const std::string &endDate)
    : m_namePrefix(namePrefix), m_startDate(startDate), m_endDate(endDate)
{
}

OutputLogCollector::~OutputLogCollector() = default;

void OutputLogCollector::init(const std::string &extension)
{
    OutputLogCommon *common = OutputLogCommon::instance();
    m_extension = extension;
    m_days.clear();
    // Invalid dates make an empty set rather than a walk without an end.
    const bool valid = OutputLogCommon::readDate(m_startDate).isValid() &&
                       OutputLogCommon::readDate(m_endDate).isValid();
    if (!valid)
        return resumeAtFirstIncompleteDay();
    // Copies of days after the end date (made before the clock was set back)
    // stay in the set, and so do the days between.
    std::string last = m_endDate;
    // With 2024-01-01 to 2024-01-10 the farthest day is 2024-01-19: a file for 20240115 stretches
    // the walk to that day, one for 20240120 does not.
    const std::string farthest = farthestDay();
    const std::string prefix = common->getFileName(m_namePrefix);
    const QString pattern =
        QString::fromStdString(prefix) + QStringLiteral("*") + QString::fromStdString(extension);
    for (const QFileInfo &entry :
         OutputLogCommon::listEntries(common->getFilePath(m_namePrefix), {pattern})) {
        // These eight digits are the date as getLogName() wrote it; a name with anything else
        // there gives an invalid date and is passed over.
        const QString digits = entry.fileName().mid(int(prefix.size()), 8);
        const QDate day = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
        if (day.isValid()) {
            const std::string date = day.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            if (date <= farthest)
                last = std::max(last, date);
        }
    }
    // Both ends are included, so 9 days apart gives ten file objects; a negative count gives none.
    const int n = common->getDays(m_startDate, last);
    for (int i = 0; i <= n; ++i)
        addDay(common->getAddDate(m_startDate, i));
    resumeAtFirstIncompleteDay();
}

void OutputLogCollector::addDay(const std::string &day)
{
    OutputLogCommon *common = OutputLogCommon::instance();
    const std::string name = getLogName(day);
    OutputLog *log = createOutputLog(name + LOG_TMP_FILENAME + m_extension, day);
    m_days[day].reset(log);
    const std::string finalPath = name + m_extension;
    if (common->isFileExist(finalPath)) {
        log->closeData(finalPath);
        log->takeOverFile();
    }
    const std::string tmpPath = name + LOG_TMP_FILENAME + m_extension;
    // The temporary file goes in either case, but clearData() is called just for a day that has no
    // finished file.
    if (common->isFileExist(tmpPath)) {
        common->eraseFile(tmpPath);
        if (!log->getExist())
            log->clearData();
    }
}

void OutputLogCollector::moveTo(const std::string &startDate, const std::string &endDate)
{
    OutputLogCommon *common = OutputLogCommon::instance();
    if (!OutputLogCommon::readDate(startDate).isValid() ||
        !OutputLogCommon::readDate(endDate).isValid())
        return;
    // Going from 01-01..01-10 to 01-02..01-11 drops 01-01 here and adds 01-11 below.
    m_days.erase(m_days.begin(), m_days.lower_bound(startDate));
    const int n = common->getDays(startDate, endDate);
    for (int i = 0; i <= n; ++i) {
        const std::string day = common->getAddDate(startDate, i);
        if (m_days.count(day) == 0)
            addDay(day);
    }
    m_startDate = startDate;
    m_endDate = endDate;
    // A position still inside the range is kept. An empty key is looked up anew, as a day just
    // added may be incomplete.
    if (m_lastWriteKey.empty() || common->getDate(m_lastWriteKey) < startDate)
        resumeAtFirstIncompleteDay();
}

std::string OutputLogCollector::farthestDay() const
{
    OutputLogCommon *common = OutputLogCommon::instance();
    return common->getAddDate(m_endDate, std::max(0, common->getDays(m_startDate, m_endDate)));
}

bool OutputLogCollector::isDayAfterEnd(const std::string &day) const
{
    // Validity is tested first because getAddDate() answers an invalid date with "", which the
    // empty day of an unreadable key would equal.
    return OutputLogCommon::readDate(m_endDate).isValid() &&
           day == OutputLogCommon::instance()->getAddDate(m_endDate, 1);
}

std::string OutputLogCollector::lastDay() const
{
    if (m_days.empty() || m_days.rbegin()->first <= m_endDate)
        return m_endDate;
    // moveTo() can leave days beyond the limit in the map, so the answer is capped.
    return std::min(m_days.rbegin()->first, farthestDay());
}

void OutputLogCollector::resumeAtFirstIncompleteDay()
{
    m_lastWriteKey.clear();
    // The map runs from the oldest day on, so the first hit is the earliest gap. Without one the
    // key stays empty, and isInOpenDays() then takes any readable key.
    for (const auto &entry : m_days) {
        if (!entry.second->getExist()) {
            m_lastWriteKey = entry.second->getLastWriteKey();
            return;
        }
    }
}

bool OutputLogCollector::isInOpenDays(const std::string &key) const
{
    if (!OutputLogCommon::readWallClock(key).isValid())
        return false;
    if (m_lastWriteKey.empty())
        return true;
    OutputLogCommon *common = OutputLogCommon::instance();
    return common->getDate(key) >= common->getDate(m_lastWriteKey);
}

bool OutputLogCollector::writeData(const std::string &key, const std::string &line)
{
    m_lastWriteFailed = false;
    if (!isInOpenDays(key))
        return writeToEarlierDay(key, line);
    OutputLogCommon *common = OutputLogCommon::instance();
    const std::string day = common->getDate(key);
    // The day being left is completed before the new one is looked up: after 01-05 23:59:59.900 a
    // key of 01-06 00:00:00.100 closes 01-05, even with an empty line.
    if (!m_lastWriteKey.empty()) {
        const std::string lastDay = common->getDate(m_lastWriteKey);
        if (day != lastDay && m_days.count(lastDay))
            closeData(m_lastWriteKey);
    }
    auto found = m_days.find(day);
    // The clock entered the day after the end date and was set back before
    // the set moved to it: the day is kept as a later day is.
    if (found == m_days.end() && !line.empty() && isDayAfterEnd(day)) {
        addDay(day);
        found = m_days.find(day);
    }
    if (found == m_days.end())
        return false;
    OutputLog *log = found->second.get();
    if (log->getExist()) {
        // Records stamped on a complete day after the clock was set back.
        if (!line.empty()) {
            if (!writeToEarlierDay(key, line))
                return false;
            m_lastWriteKey = std::max(key, m_lastWriteKey);
            return true;
        }
        // An empty line adds nothing to a complete day, so the position moves to the first
        // incomplete one and the call is refused.
        resumeAtFirstIncompleteDay();
        return false;
    }
    // On failure the key and the count stay put for the retry; written, ignored and skipped lines
    // all go on.
    if (log->writeData(key, line) == OutputLog::WriteResult::Failed) {
        m_lastWriteFailed = true;
        return false;
    }
    if (!line.empty())
        ++m_handedTotal;
    // After a key of 12:00 a record of 11:30 on the same day must not pull the key back.
    m_lastWriteKey = std::max(key, m_lastWriteKey);
    return true;
}

// Leaves m_lastWriteKey alone, so the open day stays open. An unfinished earlier day is closed
// right after its record, because writeData() itself closes just the day of the last key.
bool OutputLogCollector::writeToEarlierDay(const std::string &key, const std::string &line)
{
    if (!OutputLogCommon::readWallClock(key).isValid())
        return false;
    // What each day's file holds is known record by record: copied in this
    // run, or counted in its file when the set was built.
    const auto found = m_days.find(OutputLogCommon::instance()->getDate(key));
    if (found == m_days.end())
        return false;
    if (found->second->writeData(key, line) == OutputLog::WriteResult::Failed) {
        m_lastWriteFailed = true;
        return false;
    }
    if (!line.empty())
        ++m_handedTotal;
    // A day before the open one is over: its file gets its final name.
    if (!found->second->getExist() && !m_lastWriteKey.empty() &&
        found->first < OutputLogCommon::instance()->getDate(m_lastWriteKey))
        closeData(key);
    return true;
}

void OutputLogCollector::closeData(const std::string &key)
{
    OutputLogCommon *common = OutputLogCommon::instance();
    const auto found = m_days.find(common->getDate(key));
    if (found == m_days.end())
        return;
    OutputLog *log = found->second.get();
    // Read before log->closeData() is given the final path, because the rename needs the old one.
    // If both paths already name the same file, renameFile() does nothing, as its target exists.
    const std::string tmpPath = log->getFilePath();
    const std::string finalPath = CommonDirUtils::instance()->concatPath(
        common->getFilePath(tmpPath), getCompleteFileName(tmpPath));
    log->closeData(finalPath);
    common->renameFile(tmpPath, finalPath);
}

std::vector<OutputLogCollector::DayCopy> OutputLogCollector::copyPlan() const
{
    std::vector<DayCopy> plan;
    for (const auto &entry : m_days) {
        const std::string source = entry.second->getFilePath();
        const std::string name = getCompleteFileName(source);
        const std::string::size_type slash = source.rfind('/');
        const std::string folder =
            slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
        plan.push_back({source, name, folder + name});
    }
    return plan;
}

bool OutputLogCollector::copyDays(const std::vector<DayCopy> &days, const std::string &folder)
{
    for (const DayCopy &day : days) {
        // A stopping agent waits for its job; months of day files on a busy
        // disk would hold the stop up for many seconds.
        if (JobRunner::cancelled())
            return false;
        QString source = QString::fromStdString(day.source);
        // The day ended meanwhile: its file was renamed to its final name.
        if (!QFile::exists(source))
            source = QString::fromStdString(day.completed);
        if (!QFile::exists(source))
            continue;
        const std::string destination = CommonDirUtils::instance()->concatPath(folder, day.name);
        if (!QFile::copy(source, QString::fromStdString(destination))) {
            OutputLogger::instance()->outputLog("[copy] Error! src:" + source.toStdString() +
                                                " copy:" + destination);
            return false;
        }
    }
    return true;
}

bool OutputLogCollector::outputData(const std::string &folder)
{
    return copyDays(copyPlan(), folder);
}

std::string OutputLogCollector::getCompleteFileName(const std::string &filePath) const
{
    std::string name = OutputLogCommon::instance()->getFileName(filePath);
    // A name without the marker comes back unchanged.
    const std::string::size_type at = name.find(LOG_TMP_FILENAME);
    if (at != std::string::npos)
        name.erase(at, LOG_TMP_FILENAME.size());
    return name;
}

std::string OutputLogCollector::getLogName(const std::string &day) const
{
    std::string compact = day;
    // One pass for each hyphen: 2024-01-05 becomes 20240105, the form init() reads back from file
    // names.
    for (int i = 0; i < 2; ++i) {
        const std::string::size_type at = compact.find('-');
        if (at != std::string::npos)
            compact.erase(at, 1);
    }
    return m_namePrefix + compact;
}

std::string OutputLogCollector::getLastKey() const
{
    for (const auto &entry : m_days) {
        if (!entry.second->getExist())
            return entry.second->getLastWriteKey();
    }
    return std::string();
}

long long OutputLogCollector::handedOn(const std::string &day) const
{
    const auto found = m_days.find(day);
    return found == m_days.end() ? 0 : found->second->handedOn();
}

const OutputLog *OutputLogCollector::dayLog(const std::string &day) const
{
    // The set keeps ownership: the pointer dangles once init() or moveTo() drops the day.
    const auto found = m_days.find(day);
    return found == m_days.end() ? nullptr : found->second.get();
}

void OutputLogCollector::deleteOutputLog(OutputLog *log)
{
    // Takes only objects outside m_days: those inside are deleted by their unique_ptr, and a
    // second delete would be undefined behaviour.
    delete log;
}
