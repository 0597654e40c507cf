/*
 * Answers from one settings group whether OS shutdown is allowed; construction only sets the
 * default, so the file counts once readFileData has been called.
 */
#include "AppInfoParam.h"

AppInfoParam *AppInfoParam::instance()
{
    static AppInfoParam appInfoParam;
    return &appInfoParam;
}

AppInfoParam::AppInfoParam(QObject *parent) : QObject(parent)
{
    init();
}

void AppInfoParam::init()
{
    params.clear();
    params[GROUP_OS_PARAM][OS_PARAM_SHUTDOWN_ENABLE] = "1";
}

bool AppInfoParam::readFileData()
{
    if (settingFileAccess.isFileExists(SENTREL_PARAM_FILE_NAME) != 0)
        return false;
    return settingFileAccess.readFileDataOrDefault(SENTREL_PARAM_FILE_NAME, GROUP_OS_PARAM,
                                                   &params[GROUP_OS_PARAM]);
}

bool AppInfoParam::isOSShutdown()
{
    // A missing key or any text but "0" allows the shutdown.
    return params[GROUP_OS_PARAM][OS_PARAM_SHUTDOWN_ENABLE] != "0";
}
