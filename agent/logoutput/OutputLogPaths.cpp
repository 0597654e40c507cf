#include "OutputLogPaths.h"

#include "CommonDirUtils.h"
#include "OutputLogNames.h"

std::string OutputLogPaths::created(const std::string &base, const std::string &work,
                                    const std::string &leaf)
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    std::string path = dirs->concatPath(base, work);
    if (!leaf.empty())
        path = dirs->concatPath(path, leaf);
    dirs->createDir(path);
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
