#pragma once

#include "DebugLogSwitch.h"
#include "SettingFileAccess.h"

#include <map>
#include <string>

const std::string SHUTDOWN_OS_PARAM_FILE_NAME = "ShutdownOSParam.ini";
const std::string SHUTDOWN_UPS_PARAM_FILE_NAME = "ShutdownUPSParam.ini";
const std::string SHUTDOWN_OPTION_FILE_NAME = "ShutdownOption.ini";

// Groups in memory; the UPS group is stored in the file's section
// GROUP_SHUTDOWN_UPS_PARAM.
const std::string GROUP_SHUTDOWN_OS_PARAM = "SHUTDOWN_OS_PARAM";
const std::string GROUP_SHUTDOWN_UPS_PARAM_DEFAULT = "SHUTDOWN_UPS_PARAM_DEFAULT";
const std::string GROUP_SHUTDOWN_UPS_PARAM = "SHUTDOWN_UPS_PARAM";
const std::string GROUP_SHUTDOWN_OPTION = "SHUTDOWN_OPTION";

const std::string KEY_SHUTDOWN_OS_INI_VERSION = "VERSION";
const std::string VALUE_SHUTDOWN_OS_INI_VERSION = "1.0.0";
const std::string KEY_SHUTDOWN_UPS_INI_VERSION = "VERSION";
const std::string VALUE_SHUTDOWN_UPS_INI_VERSION = "1.0.0";
const std::string KEY_SHUTDOWN_OPTION_INI_VERSION = "VERSION";
const std::string VALUE_SHUTDOWN_OPTION_INI_VERSION = "1.0.0";

// The switch of the shutdown debug log, a further section of the OS file.
const std::string GROUP_SHUTDOWN_LOG_PARAM = "SHUTDOWN_LOG_PARAM";
const std::string KEY_SHUTDOWN_LOG_PARAM_DBGLOG = "DBGLOG";
const std::string SHUTLOG_PARAM_LOG_DEF = "0";

// The three shutdown settings files, each kept in memory as one text map.
// Reading merges a file over the defaults; writing puts every key of the
// group into the file's section and leaves the file's other keys and
// sections alone.
class ShutdownSettings
{
public:
    using Group = std::map<std::string, std::string>;

    void createDefaultShutdownOSParam();
    bool isShutdownOSParamFileExists();
    bool readShutdownOSParamFile();
    bool writeShutdownOSParamFile();
    Group getShutdownOSParamData() const;
    void setShutdownOSParamData(const Group &values);

    void createDefaultShutdownUPSParam();
    bool isShutdownUPSParamFileExists();
    bool readShutdownUPSParamFile();
    bool writeShutdownUPSParamFile();
    Group getShutdownUPSParamData() const;
    void setShutdownUPSParamData(const Group &values);

    void createDefaultShutdownOption();
    bool isShutdownOptionFileExists();
    bool readShutdownOptionFile();
    bool writeShutdownOptionFile();
    Group getShutdownOptionData() const;
    void setShutdownOptionData(const Group &values);

private:
    bool readGroup(const std::string &fileName, const std::string &section,
                   const std::string &group);
    // Refuses the whole group, leaving the file untouched, when any line
    // could not be written: the INI writer would otherwise skip that key and
    // save the rest.
    bool writeGroup(const std::string &fileName, const std::string &section,
                    const std::string &group);
    Group groupData(const std::string &group) const;

    SettingFileAccess m_access;
    std::map<std::string, Group> m_groups;
};
