#pragma once

#include "SettingFileAccess.h"

#include <map>
#include <string>

// Files, sections and keys of the UPS controller's settings.
const std::string UPS_PARAM_FILE_NAME = "UPSParam.ini";
const std::string UPS_DEFAULT_DATA_FILE_NAME = "UPSDefaultData.ini";
const std::string UPS_SET_DATA_FILE_NAME = "UPSData.ini";
const std::string UPS_COM_DATA_FILE_NAME = "ComSearch.ini";

const std::string GROUP_UPS_PARAM = "UPS_PARAM";
const std::string GROUP_UPS_DEFAULT_PARAM = "UPS_DEFAULT_PARAM";
const std::string GROUP_SET_DATA = "UPS_SET_DATA";
const std::string GROUP_COM_DATA = "COMSEARCH";

// [UPS_PARAM] of UPSParam.ini
const std::string UPS_PARAM_CONNECT_IDENTIFY = "PARAM_CONNECT_IDENTIFY";
const std::string UPS_PARAM_CONNECT_PORT = "PARAM_CONNECT_PORT";
const std::string UPS_PARAM_CONNECT_UPS_NAME = "PARAM_CONNECT_UPS_NAME";
const std::string UPS_PARAM_CONNECT_UPS_SERIAL = "PARAM_CONNECT_UPS_SERIAL";
const std::string UPS_PARAM_SEARCH_COM = "PARAM_SEARCH_COM";
const std::string UPS_PARAM_DATA_LOG_RECODE_TERM = "PARAM_DATA_LOG_RECODE_TERM";
const std::string UPS_PARAM_DATA_LOG_RECODE_INT_NORMAL = "PARAM_DATA_LOG_RECODE_INT_NORMAL";
const std::string UPS_PARAM_DATA_LOG_RECODE_INT_BACK = "PARAM_DATA_LOG_RECODE_INT_BACK";
const std::string UPS_PARAM_USED_START_DATE = "PARAM_USED_START_DATE";
const std::string UPS_PARAM_NEXT_BATTERY_REPLACE_DATE = "PARAM_NEXT_BATTERY_REPLACE_DATE";
const std::string UPS_PARAM_DATA_SYNC_PRIORITY = "PARAM_DATA_SYNC_PRIORITY";
const std::string UPS_PARAM_DATA_MAX_BACKUP_TIME = "PARAM_DATA_MAX_BACKUP_TIME";
const std::string UPS_PARAM_DATA_CMD_ON_START_DELAY = "PARAM_DATA_CMD_ON_START_DELAY";
const std::string UPS_PARAM_DATA_OBSERVE_TIMER_VALUE = "PARAM_DATA_OBSERVE_TIMER_VALUE";
const std::string UPS_PARAM_DATA_SYNC_TIMER_VALUE = "PARAM_DATA_SYNC_TIMER_VALUE";
const std::string UPS_PARAM_DATA_COMSEARCH_TYPE = "PARAM_DATA_COMSEARCH_TYPE";
const std::string UPS_PARAM_INIVERSION = "VERSION";
const std::string UPS_PARAM_VERSION_VALUE = "1.0.0";
const std::string UPS_PARAM_DEFALT_BATTERY_DATE = "00000000";

// Debug log keys of [UPS_PARAM]: only ever added by hand, never written.
const std::string UPS_PARAM_OUTPUT_INFO_LOG = "PARAM_OUTPUT_INFO_LOG";
const std::string UPS_PARAM_OUTPUT_DEV_LOG = "PARAM_OUTPUT_DEV_LOG";
const std::string UPS_PARAM_OUTPUT_LOGTERM = "PARAM_OUTPUT_LOGTERM";

// [UPS_DEFAULT_PARAM] of UPSDefaultData.ini (read only; no VERSION)
const std::string UPS_DEFAULT_PARAM_DATA_LOG_RECODE_TERM = "DEFAULT_PARAM_DATA_LOG_RECODE_TERM";
const std::string UPS_DEFAULT_PARAM_DATA_LOG_RECODE_INT_NO =
    "DEFAULT_PARAM_DATA_LOG_RECODE_INT_NORMAL";
const std::string UPS_DEFAULT_PARAM_DATA_LOG_RECODE_INT_BA =
    "DEFAULT_PARAM_DATA_LOG_RECODE_INT_BACK";
const std::string UPS_DEFAULT_DATA_AUTO_REBOOT = "DEFAULT_DATA_AUTO_REBOOT";
const std::string UPS_DEFAULT_DATA_DELAY_START = "DEFAULT_DATA_DELAY_START";
const std::string UPS_DEFAULT_DATA_LOAD = "DEFAULT_DATA_LOAD";
const std::string UPS_DEFAULT_DATA_CMD_ON_START_DELAY = "DEFAULT_DATA_CMD_ON_START_DELAY";
const std::string UPS_DEFAULT_DATA_ON_DELAY_OUTLET_A = "DEFAULT_DATA_ON_DELAY_OUTLET_A";
const std::string UPS_DEFAULT_DATA_ON_DELAY_OUTLET_B = "DEFAULT_DATA_ON_DELAY_OUTLET_B";
const std::string UPS_DEFAULT_DATA_ON_DELAY_OUTLET_C = "DEFAULT_DATA_ON_DELAY_OUTLET_C";
const std::string UPS_DEFAULT_DATA_COLD_START = "DEFAULT_DATA_COLD_START";
const std::string UPS_DEFAULT_DATA_MAX_BACKUP_TIME_NORMAL = "DEFAULT_DATA_MAX_BACKUP_TIME_NORMAL";
const std::string UPS_DEFAULT_DATA_MAX_BACKUP_TIME_SHORT = "DEFAULT_DATA_MAX_BACKUP_TIME_SHORT";
const std::string UPS_DEFAULT_DATA_MAX_BACKUP_TIME_LONG = "DEFAULT_DATA_MAX_BACKUP_TIME_LONG";
const std::string UPS_DEFAULT_PARAM_DATA_SYNC_PRIORITY = "DEFAULT_PARAM_DATA_SYNC_PRIORITY";

// [UPS_SET_DATA] of UPSData.ini
const std::string UPS_SET_DATA_BUZZER = "SET_DATA_BUZZER";
const std::string UPS_SET_DATA_BATTERY_LIFE_TEST = "SET_DATA_BATTERY_LIFE_TEST";
const std::string UPS_SET_DATA_OUTPUT_VOLTAGE = "SET_DATA_OUTPUT_VOLTAGE";
const std::string UPS_SET_DATA_INPUT_SENSITIVITY = "SET_DATA_INPUT_SENSITIVITY";
const std::string UPS_SET_DATA_BATTERY_REPLACE_DATE = "SET_DATA_BATTERY_REPLACE_DATE";
const std::string UPS_SET_DATA_AUTO_REBOOT = "SET_DATA_AUTO_REBOOT";
const std::string UPS_SET_DATA_DELAY_START = "SET_DATA_DELAY_START";
const std::string UPS_SET_DATA_REBOOT_BATTERY_LEVEL = "SET_DATA_REBOOT_BATTERY_LEVEL";
const std::string UPS_SET_DATA_ON_A_DELAY = "SET_DATA_ON_A_DELAY";
const std::string UPS_SET_DATA_ON_B_DELAY = "SET_DATA_ON_B_DELAY";
const std::string UPS_SET_DATA_ON_C_DELAY = "SET_DATA_ON_C_DELAY";
const std::string UPS_SET_DATA_COLD_START = "SET_DATA_COLD_START";
const std::string UPS_SET_DATA_OUTLET_B = "SET_DATA_OUTLET_B";
const std::string UPS_SET_DATA_OUTLET_C = "SET_DATA_OUTLET_C";
const std::string UPS_SET_DATA_INIVERSION = "VERSION";
const std::string UPS_SET_DATA_VERSION_VALUE = "1.0.0";
const std::string SET_DATA_ON = "1";
const std::string SET_DATA_OFF = "0";

// [COMSEARCH] of ComSearch.ini (a one-time hand-off, read only)
const std::string UPS_COM_DATA_KIND_OF_COMSEARCH = "KIND_OF_COMSEARCH";
const std::string UPS_COM_DATA_PORT = "COMPORT";
const std::string UPS_COM_INI_VERSION = "VERSION";

// The four UPS settings files, each kept in memory as one text map. Reading
// merges a file over the map's keys; writing puts every key of the map into
// the file's section and leaves the file's other keys alone.
class UPSParameterSettings
{
public:
    using Group = std::map<std::string, std::string>;

    void createUPSParam();
    void createUPSDefaultParam();
    void createUPSData();
    void createUPSCom();

    bool isUPSParamFileExists();
    bool isUPSDefaultParamExists();
    bool isUPSDataFileExists();
    bool isUPSComFileExists();

    bool readUPSParamFile();
    bool readUPSDefaultParamFile();
    bool readUPSDataFile();
    // Takes only the keys that the file holds and whose value is usable:
    // a key missing from the hand-off file must not wipe a setting.
    bool readUPSComFile();

    bool writeUPSParamFile();
    bool writeUPSDataFile();

    Group getUPSParam() const;
    void setUPSParam(const Group &values);
    Group getUPSDefaultParam() const;
    Group getUPSData() const;
    void setUPSData(const Group &values);
    // One key of a group, or "" when the group lacks it; copies no map.
    std::string groupValue(const std::string &section, const std::string &key) const;
    std::string getUPSParamValue(const std::string &key) const;
    std::string getUPSDefaultParamValue(const std::string &key) const;
    std::string getUPSDataValue(const std::string &key) const;
    std::string getUPSComValue(const std::string &key) const;
    // Whether the hand-off file held the key with a usable value.
    bool hasUPSComValue(const std::string &key) const;

    // Puts the hand-off file aside as "_ComSearch.ini", replacing an older one.
    void deleteUPSComDataFile();

    // The controller's start: defaults, then the files in their order, then
    // the hand-off of ComSearch.ini when it is there. False when an existing
    // file could not be read or a file could not be written; the values in
    // memory stand either way.
    bool loadAll();
    // Moves the port search settings of ComSearch.ini into UPSParam.ini and
    // puts the file aside. False when UPSParam.ini could not be written.
    bool takeOverUPSCom();

private:
    bool readGroup(const std::string &fileName, const std::string &section);
    bool writeGroup(const std::string &fileName, const std::string &section);
    Group groupData(const std::string &section) const;

    SettingFileAccess m_access;
    std::map<std::string, Group> m_groups;
};
