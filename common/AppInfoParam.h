#pragma once

#include "SettingFileAccess.h"

#include <QObject>

#include <map>
#include <string>

// The agent's application switch: whether it may shut the OS down. Read from
// SentrelAppParam.ini when that file exists; the file is never created.
class AppInfoParam : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *SENTREL_PARAM_FILE_NAME = "SentrelAppParam.ini";
    static constexpr const char *GROUP_OS_PARAM = "OS_PARAM";
    static constexpr const char *OS_PARAM_SHUTDOWN_ENABLE = "OS_SHUTDOWN_ENABLE";

    static AppInfoParam *instance();

    explicit AppInfoParam(QObject *parent = nullptr);

    void init();
    // False when the file is missing (the defaults stay) or cannot be read.
    bool readFileData();
    // False only when OS_SHUTDOWN_ENABLE is "0".
    bool isOSShutdown();

private:
    SettingFileAccess settingFileAccess;
    std::map<std::string, std::map<std::string, std::string>> params;
};
