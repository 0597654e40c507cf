/*
 * Prunes the folders of CSV day files in two ways. Pruning to a window works by exclusion: the
 * wanted days are moved to a set-aside folder, the CSV files left behind are deleted, and the kept
 * ones are moved back. Pruning before a day instead reads the date in each file name and removes
 * single files in place. Failed moves back and failed single removals are logged, and the loop
 * goes on with the next file.
 */
#include "OutputLogHousekeeping.h"

#include "CommonDirUtils.h"
#include "OutputLogCommon.h"
#include "OutputLogNames.h"
#include "OutputLogPaths.h"
#include "OutputLogger.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

void moveDirectoryFiles(const std::string &source, const std::string &destination,
                        const QStringList &filters)
{
    const QFileInfoList entries = OutputLogCommon::listEntries(source, filters);
    for (const QFileInfo &entry : entries) {
        const std::string from = entry.filePath().toStdString();
        const std::string target =
            CommonDirUtils::instance()->concatPath(destination, entry.fileName().toStdString());
        const QString targetName = QString::fromStdString(target);
        // The existence test comes first, so no rename is tried onto a file already there; the
        // entry then stays in the source folder.
        if (QFileInfo::exists(targetName) || !QDir().rename(entry.filePath(), targetName)) {
            OutputLogger *log = OutputLogger::instance();
            log->outputLog("Remame File Error : src : " + from);
            log->outputLog("Remame File Error : dest : " + target);
        }
    }
}

void moveAvailableLogs(const std::string &destination, const std::string &source,
                       const std::string &prefix, const std::string &extension,
                       const std::string &from, const std::string &to)
{
    OutputLogCommon *common = OutputLogCommon::instance();
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const std::string base = dirs->concatPath(source, prefix);
    const int days = common->getDays(from, to);
    std::string day = from;
    // An empty day also ends the walk, in case the date step yields none.
    for (int i = 0; i < days && !day.empty(); ++i) {
        std::string compact = day;
        // File names carry the day without dashes: 2024-03-05 becomes 20240305.
        compact.erase(std::remove(compact.begin(), compact.end(), '-'), compact.end());
        const std::string file = base + compact + extension;
        common->renameFile(file, dirs->concatPath(destination, common->getFileName(file)));
        day = common->getAddDate(day, 1);
    }
}

void pruneCSVLogFiles(const std::string &dayFolder, const std::string &setAsideFolder,
                      const std::string &prefix, const std::string &from, const std::string &to)
{
    OutputLogCommon *common = OutputLogCommon::instance();
    const QStringList csv{QString::fromStdString(FILTER_LOG_CSV)};
    // CSV files left here by an earlier run would otherwise be moved into the day folder along
    // with the kept ones.
    common->deleteDirectoryFiles(setAsideFolder, csv);
    moveAvailableLogs(setAsideFolder, dayFolder, prefix, LOG_CSV_EXTENSION, from, to);
    // Must follow the move above: by now the wanted days are out of reach of this deletion.
    common->deleteDirectoryFiles(dayFolder, csv);
    moveDirectoryFiles(setAsideFolder, dayFolder, csv);
    // Removes the folder only when it is empty, so a file that could not be moved back stays in
    // it.
    QDir().rmdir(QString::fromStdString(setAsideFolder));
}

void deleteCSVEventLogFiles(const std::string &from, const std::string &to)
{
    // The path getters create their folders, so the set-aside folder removed by one pruning exists
    // again for the next.
    pruneCSVLogFiles(OutputLogPaths::getCsvEventLogFilePath(),
                     OutputLogPaths::getBkCsvEventLogFilePath(), LOGNAME_EVENT_LOG, from, to);
}

void deleteCSVDataLogFiles(const std::string &from, const std::string &to)
{
    pruneCSVLogFiles(OutputLogPaths::getCsvDataLogFilePath(),
                     OutputLogPaths::getBkCsvDataLogFilePath(), LOGNAME_DATA_LOG, from, to);
}

void pruneCSVLogFilesBefore(const std::string &dayFolder, const std::string &prefix,
                            const std::string &start)
{
    const QDate first = OutputLogCommon::readDate(start).date();
    if (!first.isValid())
        return;
    const QString name = QString::fromStdString(prefix);
    for (const QFileInfo &entry : OutputLogCommon::listEntries(
             dayFolder, {name + QStringLiteral("*") + QString::fromStdString(LOG_CSV_EXTENSION)})) {
        // With a four-character prefix, characters 4 to 11 are the day; whatever stands between
        // them and the extension is ignored. A name without a date there gives an invalid day and
        // is kept.
        const QDate day =
            QDate::fromString(entry.fileName().mid(name.size(), 8), QStringLiteral("yyyyMMdd"));
        if (day.isValid() && day < first && !QFile::remove(entry.filePath()))
            OutputLogger::instance()->outputLog("Remove File Error : " +
                                                entry.filePath().toStdString());
    }
}
