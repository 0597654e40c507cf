#pragma once

#include "DebugLogSwitch.h"
#include "SettingFileAccess.h"

#include <map>
#include <string>

const std::string SYSTEMINFO_NETWORK_SETTING_FILE_NAME = "SystemInfoNetworkSetting.ini";
const std::string SYSTEMINFO_SEARCH_COM_FILE_NAME = "SystemInfoSearchCom.ini";
const std::string SYSTEMINFO_ADMIN_INFO_FILE_NAME = "SystemInfoAdminInfo.ini";

const std::string GROUP_NETWORK_SETTING = "NETWORK_SETTING";
const std::string GROUP_SERACH_COM = "SERACH_COM";
const std::string GROUP_ADMIN_INFO = "ADMIN_INFO";

const std::string KEY_AGENT_PORT = "AGENT_PORT";
const std::string KEY_IS_BRODCAST = "IS_BROADCAST";
const std::string KEY_IS_BLOCK_REMOTE_ACCESS = "IS_BLOCK_REMOTE_ACCESS";
const std::string KEY_DATA_UPDATE_TIME = "DATA_UPDATE_TIME";
const std::string KEY_LOGOUT_TIME = "LOGOUT_TIME";
const std::string KEY_NET_INI_VERSION = "VERSION";
const std::string KEY_COM_PORT = "COM_PORT";
const std::string KEY_COM_INI_VERSION = "VERSION";
const std::string KEY_ADMIN_INFO = "ADMIN_INFO";
const std::string KEY_LOCATION = "LOCATION";
const std::string KEY_TEL_NUMBER = "TEL_NUMBER";
const std::string KEY_ADMIN_INI_VERSION = "VERSION";
const std::string KEY_UI_LOG_PARAM_DEBUG = "DBGLOG";

const std::string VALUE_NET_INI_VERSION = "1.0.0";
const std::string VALUE_COM_INI_VERSION = "1.0.0";
const std::string VALUE_ADMIN_INI_VERSION = "1.0.0";
const std::string DEFAULT_VALUE_ADMIN_NAME = "";
const std::string DEFAULT_VALUE_LOCATION = "";
const std::string DEFAULT_VALUE_TEL_NUMBER = "";
const std::string VALUE_UI_LOG_PARAM_DEBUG_DEF = DBGLOG_OFF;

constexpr int DEFAULT_AGENT_PORT = 50001;
constexpr int DEFAULT_IS_BROADCAST = 1;
constexpr int DEFAULT_IS_BLOCK_REMOTE_ACCESS = 0;
constexpr int DEFAULT_DATA_UPDATE_TIME = 30;
constexpr int DEFAULT_LOGOUT_TIME = 30;
constexpr int DEFAULT_COM_PORT = 1;

// The bounds the console's communication settings screen offers; a stored
// number outside them is clamped when the network file is read.
struct NetworkSettingRange
{
    const std::string *key;
    int minimum;
    int maximum;
};
const NetworkSettingRange *findNetworkSettingRange(const std::string &key);

// The three system information files of the UI server: network settings,
// port search and administrator information, each one group kept in memory
// as a text map. Reading takes the file's value of every key the group
// holds (the rest keep their in-memory value); writing puts every key of the
// group into the file in one save and leaves the file's other keys alone.
class SystemInfoSettings
{
public:
    using Group = std::map<std::string, std::string>;

    void createDefaultNetWorkSetting();
    bool isSystemInfoNetworkSettingFileExists();
    bool readNetworkSetting();
    bool writeNetworkSetting();
    Group getNetworkSettingData() const;
    void setNetworkSettingData(const Group &values);

    void createDefaultSearchCom();
    bool isSystemInfoSearchComFileExists();
    bool readSearchCom();
    bool writeSearchCom();
    Group getSearchComData() const;
    void setSearchComData(const Group &values);

    void createDefaultAdminInfo();
    bool isSystemInfoAdminInfoFileExists();
    bool readAdminInfo();
    bool writeAdminInfo();
    Group getAdminInfoData() const;
    void setAdminInfoData(const Group &values);

    // Start-up for all three files in turn: the defaults, then the file when
    // it exists, else a new file with the defaults. A file that exists is
    // not filled up on disk.
    void initSystemInfoSettings();

private:
    bool readGroup(const std::string &fileName, const std::string &group);
    bool writeGroup(const std::string &fileName, const std::string &group);
    Group groupData(const std::string &group) const;
    void clampNetworkNumbers();

    SettingFileAccess m_access;
    std::map<std::string, Group> m_groups;
};
