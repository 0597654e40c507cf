/*
 * Converts between the text forms of dates and time stamps and Qt's values, and wraps the file,
 * folder and archive steps of the log output. Calculations go from text to a Qt value and back,
 * and unreadable text comes out as an invalid value, an empty string or 0. readWallClock() takes a
 * key's digits as they stand, for dates and order, while readKey() places them in local time, for
 * elapsed time. createArchiveZipFolder() leaves the packing to ZipArchiver and looks for a cause
 * when that fails.
 */
#include "OutputLogCommon.h"

#include "HelperProgram.h"
#include "OutputLogger.h"
#include "ZipArchiver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

std::string toUtf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

std::string keyText(const QDateTime &time)
{
    return time.isValid() ? toUtf8(time.toString(QLatin1String(OutputLogCommon::KEY_FORMAT)))
                          : std::string();
}

std::string dateText(const QDate &date)
{
    if (!date.isValid())
        return std::string();
    // The catch-up over a log term formats hundreds of dates in one step; the
    // four-digit years print directly, any other through Qt's formatter.
    if (date.year() >= 1 && date.year() <= 9999) {
        char text[16];
        std::snprintf(text, sizeof(text), "%04d-%02d-%02d", date.year(), date.month(), date.day());
        return text;
    }
    return toUtf8(date.toString(QLatin1String(OutputLogCommon::DATE_FORMAT)));
}
// Why packing folder into archive failed, for the agent's own log; the
// output debug log has the program's details.
std::string archiveFailure(const QString &archive, const QString &folder, const QString &zip)
{
    // Causes are tried from the target folder to the packing program, and the first that holds is
    // named; the last return covers whatever is left.
    const QFileInfo target(archive);
    const QFileInfo targetFolder(target.absolutePath());
    if (!targetFolder.isDir())
        return "its folder " + toUtf8(targetFolder.filePath()) + " does not exist";
    if (!targetFolder.isWritable())
        return "its folder " + toUtf8(targetFolder.filePath()) + " is not writable";
    if (QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        return "the folder " + toUtf8(folder) + " to pack is empty";
    if (!HelperProgram::isInstalled(zip))
        return toUtf8(zip) + " is not installed";
    return toUtf8(zip) + " did not pack " + toUtf8(folder) + " (details in the output debug log)";
}
} // namespace

OutputLogCommon *OutputLogCommon::instance()
{
    // Built on the first call; the language guarantees this happens once even when several threads
    // call together.
    static OutputLogCommon common;
    return &common;
}

QDateTime OutputLogCommon::readKey(const std::string &key)
{
    return QDateTime::fromString(fromUtf8(key), QLatin1String(KEY_FORMAT));
}

// UTC is a label here, not a conversion: a UTC day has no skipped or repeated hour, so stamps keep
// their digits and order across a daylight saving change.
QDateTime OutputLogCommon::readWallClock(const std::string &key)
{
    // The keys this system writes: "yyyy-MM-dd hh:mm:ss.zzz", fixed width.
    static const char layout[] = "dddd-dd-dd dd:dd:dd.ddd";
    // The layout has 23 characters, d standing for a digit; testing the size first keeps the loop
    // from reading past it.
    bool canonical = key.size() == sizeof(layout) - 1;
    for (size_t i = 0; canonical && i < key.size(); ++i)
        canonical = layout[i] == 'd' ? (key[i] >= '0' && key[i] <= '9') : key[i] == layout[i];
    if (!canonical) {
        const QDateTime local = readKey(key);
        return local.isValid() ? QDateTime(local.date(), local.time(), Qt::UTC) : QDateTime();
    }
    const auto number = [&key](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i)
            value = value * 10 + (key[i] - '0');
        return value;
    };
    // For 2024-01-05 13:07:09.250 this gives 2024, 1, 5 and then 13, 7, 9, 250. Month 13 would
    // pass the layout and be turned down by isValid() below.
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

QDateTime OutputLogCommon::readDate(const std::string &date)
{
    const QDate day = QDate::fromString(fromUtf8(date), QLatin1String(DATE_FORMAT));
    return day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime();
}

std::string OutputLogCommon::getAddDate(const std::string &date, int n)
{
    const QDateTime day = readDate(date);
    // Calendar days are added, backwards for a negative n: 2024-02-28 and 2 give 2024-03-01.
    return day.isValid() ? dateText(day.date().addDays(n)) : std::string();
}

std::string OutputLogCommon::getAddDateTime(const std::string &key, int n)
{
    const QDateTime time = readWallClock(key);
    // The time of day is dropped: 2024-01-31 23:59:59.999 and 1 give 2024-02-01.
    return time.isValid() ? dateText(time.date().addDays(n)) : std::string();
}

std::string OutputLogCommon::getAddMSecTime(const std::string &key, int ms)
{
    // Read as local time, so ms is elapsed time: 2024-01-05 23:59:59.900 and 200 normally give
    // 2024-01-06 00:00:00.100.
    const QDateTime time = readKey(key);
    return time.isValid() ? keyText(time.addMSecs(ms)) : std::string();
}

std::string OutputLogCommon::getDate(const std::string &key)
{
    const QDateTime time = readWallClock(key);
    return time.isValid() ? dateText(time.date()) : std::string();
}

bool OutputLogCommon::checkSameDate(const std::string &a, const std::string &b)
{
    // The text up to the first space is compared without parsing; text without a space is compared
    // whole, and two empty strings count as the same date.
    return a.substr(0, a.find(' ')) == b.substr(0, b.find(' '));
}

bool OutputLogCommon::checkPastTime(const std::string &a, const std::string &b)
{
    return readWallClock(a) >= readWallClock(b);
}

int OutputLogCommon::getDays(const std::string &a, const std::string &b)
{
    const QDateTime from = readDate(a);
    const QDateTime to = readDate(b);
    // The same day gives 0 too, so a caller that must tell the two apart checks the dates first.
    if (!from.isValid() || !to.isValid())
        return 0;
    // The count is signed: 2024-01-01 to 2024-01-10 is 9, the reverse -9.
    return int(from.date().daysTo(to.date()));
}

long long OutputLogCommon::getMSec(const std::string &key)
{
    if (key.empty())
        return 0;
    const QDateTime time = readKey(key);
    // Time passed since the key, negative for a key in the future.
    return time.isValid() ? time.msecsTo(QDateTime::currentDateTime()) : 0;
}

std::string OutputLogCommon::getCurTime()
{
    return keyText(QDateTime::currentDateTime());
}

bool OutputLogCommon::isFileExist(const std::string &path)
{
    // True for a folder of that name as well.
    return QFileInfo::exists(fromUtf8(path));
}

void OutputLogCommon::renameFile(const std::string &from, const std::string &to)
{
    // QFile::rename would copy across file systems; a day file only ever
    // moves within the working folders, and an existing target stays.
    const QString source = fromUtf8(from);
    const QString target = fromUtf8(to);
    if (QFileInfo::exists(source) && !QFileInfo::exists(target))
        QDir().rename(source, target);
}

void OutputLogCommon::eraseFile(const std::string &path)
{
    const QString name = fromUtf8(path);
    if (QFileInfo::exists(name))
        QFile::remove(name);
}

std::string OutputLogCommon::getFileName(const std::string &path)
{
    return toUtf8(QFileInfo(fromUtf8(path)).fileName());
}

std::string OutputLogCommon::getFilePath(const std::string &path)
{
    // For a name prefix such as /w/logs/App this is /w/logs, while getFileName() gives App.
    return toUtf8(QFileInfo(fromUtf8(path)).absolutePath());
}

QFileInfoList OutputLogCommon::listEntries(const std::string &folder, const QStringList &filters)
{
    QDir dir(fromUtf8(folder));
    if (!dir.exists())
        return QFileInfoList();
    dir.setNameFilters(filters);
    // Without QDir::CaseSensitive the name filters ignore letter case, and
    // without QDir::Hidden names beginning with a dot are not listed.
    dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    return dir.entryInfoList();
}

void OutputLogCommon::deleteDirectoryFiles(const std::string &folder, const QStringList &filters)
{
    const QFileInfoList entries = listEntries(folder, filters);
    for (const QFileInfo &entry : entries) {
        // The list holds folders too, which QFile::remove() does not delete; such an entry is
        // logged and the loop goes on.
        if (!QFile::remove(entry.filePath()))
            OutputLogger::instance()->outputLog("Remove File Error : " + toUtf8(entry.filePath()));
    }
}

void OutputLogCommon::deleteDirectory(const std::string &folder, const std::string &filter)
{
    deleteDirectoryFiles(folder, QStringList{fromUtf8(filter)});
    // rmdir removes just an empty folder, so an entry the filter did not match or that could not
    // be removed keeps the folder in place.
    QDir().rmdir(fromUtf8(folder));
}

bool OutputLogCommon::createArchiveZipFolder(const std::string &folder, const std::string &archive,
                                             unsigned mode)
{
    OutputLogger *log = OutputLogger::instance();
    log->outputLog("[ArchiveZip] createArchiveZip : start ->" + archive);
    if (!QFileInfo(fromUtf8(folder)).isDir()) {
        qWarning("Archive %s not written: the folder %s to pack does not exist", archive.c_str(),
                 folder.c_str());
        return false;
    }
    // The archiver renames the new archive over an older one only once it is
    // complete, so the older one is not removed first; only something that
    // no file can replace is refused here.
    const QString archiveName = fromUtf8(archive);
    if (QFileInfo(archiveName).isDir()) {
        log->outputLog("Failed to delete file. " + archive);
        qWarning("Archive %s not written: a folder has that name", archive.c_str());
        return false;
    }
    // Kept in a variable because the failure message asks it afterwards for the name of its
    // program.
    ZipArchiver archiver;
    const bool result = archiver.compressZipFolder(archiveName, fromUtf8(folder), mode);
    if (!result)
        qWarning("Archive %s not written: %s", archive.c_str(),
                 archiveFailure(archiveName, fromUtf8(folder), archiver.zipProgram()).c_str());
    log->outputLog(std::string("Archiv result : ") + (result ? "Success" : "Failed"));
    log->outputLog("[ArchiveZip] createArchiveZip : end");
    return result;
}
