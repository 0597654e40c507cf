#include "OutputLogPaths.h"

#include "CommonDirUtils.h"
#include "OutputLogNames.h"
#include "OutputLogger.h"

#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder below the log directory may have been made by another user before
// the agent: such a folder, or a link in its place, is moved aside and made
// anew, so the day files always lie in a folder of the agent's own.
void ownFolder(const std::string &path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & S_IWOTH) == 0)
        return;
    const std::string aside = path + ".foreign-" + std::to_string(::time(nullptr));
    if (::rename(path.c_str(), aside.c_str()) == 0)
        OutputLogger::instance()->outputLog("[folder] not our own, moved aside: " + aside);
    else
        OutputLogger::instance()->outputLog("[folder] not our own and not movable: " + path);
}

} // namespace

std::string OutputLogPaths::created(const std::string &base, const std::string &work,
                                    const std::string &leaf)
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    std::string path = dirs->concatPath(base, work);
    dirs->createDir(base);
    ownFolder(path);
    dirs->createDir(path);
    if (!leaf.empty()) {
        path = dirs->concatPath(path, leaf);
        ownFolder(path);
        dirs->createDir(path);
    }
    return path;
}

std::string OutputLogPaths::getCsvDataLogFilePath()
{
    return created(CommonDirUtils::instance()->getDataDir(), LOGDIR_DATA_LOG, LOGDIR_CSV_LOG);
}

std::string OutputLogPaths::getCsvEventLogFilePath()
{
    return created(CommonDirUtils::instance()->getLogDir(), LOGDIR_EVENT_LOG, LOGDIR_CSV_LOG);
}

std::string OutputLogPaths::getBkCsvDataLogFilePath()
{
    return created(CommonDirUtils::instance()->getDataDir(), LOGDIR_DATA_LOG, LOGDIR_BK_CSV_LOG);
}

std::string OutputLogPaths::getBkCsvEventLogFilePath()
{
    return created(CommonDirUtils::instance()->getLogDir(), LOGDIR_EVENT_LOG, LOGDIR_BK_CSV_LOG);
}

std::string OutputLogPaths::getSaveDataLogCSVPath()
{
    return created(CommonDirUtils::instance()->getDataDir(), LOGDIR_DATA_LOG, LOGDIR_ZIP_CSV_LOG);
}

std::string OutputLogPaths::getSaveEventLogCSVPath()
{
    return created(CommonDirUtils::instance()->getLogDir(), LOGDIR_EVENT_LOG, LOGDIR_ZIP_CSV_LOG);
}

std::string OutputLogPaths::getSaveSystemInfoPath()
{
    return created(CommonDirUtils::instance()->getDataProductDir(), LOGDIR_ZIP_SYS_LOG, "");
}
