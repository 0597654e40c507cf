#include "SystemInfoSettings.h"

#include "SettingSections.h"

#include <QDebug>

#include <algorithm>
#include <cstdlib>

// Null means the key has no numeric bounds, as for VERSION; the callers then accept its value
// unchecked. The result points into a static table and stays valid after the call.
const NetworkSettingRange *findNetworkSettingRange(const std::string &key)
{
    static const NetworkSettingRange ranges[] = {
        {&KEY_AGENT_PORT, 0, 65535},         {&KEY_IS_BRODCAST, 0, 1},
        {&KEY_IS_BLOCK_REMOTE_ACCESS, 0, 1}, {&KEY_DATA_UPDATE_TIME, 10, 60},
        {&KEY_LOGOUT_TIME, 10, 60},
    };
    for (const NetworkSettingRange &range : ranges) {
        if (*range.key == key)
            return &range;
    }
    return nullptr;
}

// Returns a copy, empty for a group not yet set, so editing the result leaves m_groups alone until
// a setter stores it.
SystemInfoSettings::Group SystemInfoSettings::groupData(const std::string &group) const
{
    const auto found = m_groups.find(group);
    return found == m_groups.end() ? Group() : found->second;
}

bool SystemInfoSettings::readGroup(const std::string &fileName, const std::string &group)
{
    // The in-memory group changes only when the file could be read.
    Group values = groupData(group);
    if (!m_access.readFileDataOrDefault(fileName, group, &values))
        return false;
    m_groups[group] = values;
    return true;
}

bool SystemInfoSettings::writeGroup(const std::string &fileName, const std::string &group)
{
    // Reports whether the save was accepted; the in-memory group stays as it is either way.
    return writeSettingSections(m_access, fileName, {{group, groupData(group)}});
}

void SystemInfoSettings::clampNetworkNumbers()
{
    // The entries are taken by reference, so a clamped text replaces the one in m_groups.
    for (auto &entry : m_groups[GROUP_NETWORK_SETTING]) {
        const NetworkSettingRange *range = findNetworkSettingRange(entry.first);
        if (!range)
            continue;
        // Text without a number stays: the users of the value handle it.
        const char *begin = entry.second.c_str();
        char *end = nullptr;
        // Leading digits count. For LOGOUT_TIME (10 to 60) "5x" reads as 5 and becomes "10", while
        // "30x" reads as 30 and keeps its text. A number too large for long long comes back as the
        // largest one and so ends at the maximum.
        const long long value = std::strtoll(begin, &end, 10);
        if (end == begin || (value >= range->minimum && value <= range->maximum))
            continue;
        // The type is given explicitly because the bounds are int and the value is long long.
        const long long clamped = std::clamp<long long>(value, range->minimum, range->maximum);
        qWarning("%s: %s=%s is outside %d..%d, using %lld",
                 SYSTEMINFO_NETWORK_SETTING_FILE_NAME.c_str(), entry.first.c_str(),
                 entry.second.c_str(), range->minimum, range->maximum, clamped);
        // Memory only: the file keeps the old number until the group is written.
        entry.second = std::to_string(clamped);
    }
}

void SystemInfoSettings::createDefaultNetWorkSetting()
{
    // Replaces the whole group, so keys outside this list are dropped from memory.
    m_groups[GROUP_NETWORK_SETTING] = {
        {KEY_AGENT_PORT, std::to_string(DEFAULT_AGENT_PORT)},
        {KEY_IS_BRODCAST, std::to_string(DEFAULT_IS_BROADCAST)},
        {KEY_IS_BLOCK_REMOTE_ACCESS, std::to_string(DEFAULT_IS_BLOCK_REMOTE_ACCESS)},
        {KEY_DATA_UPDATE_TIME, std::to_string(DEFAULT_DATA_UPDATE_TIME)},
        {KEY_LOGOUT_TIME, std::to_string(DEFAULT_LOGOUT_TIME)},
        {KEY_NET_INI_VERSION, VALUE_NET_INI_VERSION},
    };
}

bool SystemInfoSettings::isSystemInfoNetworkSettingFileExists()
{
    // A result of 0 from isFileExists counts as present.
    return m_access.isFileExists(SYSTEMINFO_NETWORK_SETTING_FILE_NAME) == 0;
}

bool SystemInfoSettings::readNetworkSetting()
{
    if (!readGroup(SYSTEMINFO_NETWORK_SETTING_FILE_NAME, GROUP_NETWORK_SETTING))
        return false;
    // After a successful read only; a failed one left the group unchanged.
    clampNetworkNumbers();
    return true;
}

bool SystemInfoSettings::writeNetworkSetting()
{
    return writeGroup(SYSTEMINFO_NETWORK_SETTING_FILE_NAME, GROUP_NETWORK_SETTING);
}

SystemInfoSettings::Group SystemInfoSettings::getNetworkSettingData() const
{
    return groupData(GROUP_NETWORK_SETTING);
}

void SystemInfoSettings::setNetworkSettingData(const Group &values)
{
    // Stores the values without clamping; UIServer::execSetComSetting checks the ranges before it
    // calls this.
    m_groups[GROUP_NETWORK_SETTING] = values;
}

void SystemInfoSettings::createDefaultSearchCom()
{
    m_groups[GROUP_SERACH_COM] = {
        {KEY_COM_PORT, std::to_string(DEFAULT_COM_PORT)},
        {KEY_COM_INI_VERSION, VALUE_COM_INI_VERSION},
    };
}

bool SystemInfoSettings::isSystemInfoSearchComFileExists()
{
    return m_access.isFileExists(SYSTEMINFO_SEARCH_COM_FILE_NAME) == 0;
}

bool SystemInfoSettings::readSearchCom()
{
    // The port is taken as the file has it, with no range applied.
    return readGroup(SYSTEMINFO_SEARCH_COM_FILE_NAME, GROUP_SERACH_COM);
}

bool SystemInfoSettings::writeSearchCom()
{
    return writeGroup(SYSTEMINFO_SEARCH_COM_FILE_NAME, GROUP_SERACH_COM);
}

SystemInfoSettings::Group SystemInfoSettings::getSearchComData() const
{
    return groupData(GROUP_SERACH_COM);
}

void SystemInfoSettings::setSearchComData(const Group &values)
{
    m_groups[GROUP_SERACH_COM] = values;
}

void SystemInfoSettings::createDefaultAdminInfo()
{
    // The debug log switch shares this group with the administrator's texts, so
    // UIServer::initSettings reads it from here.
    m_groups[GROUP_ADMIN_INFO] = {
        {KEY_ADMIN_INFO, DEFAULT_VALUE_ADMIN_NAME},
        {KEY_LOCATION, DEFAULT_VALUE_LOCATION},
        {KEY_TEL_NUMBER, DEFAULT_VALUE_TEL_NUMBER},
        {KEY_ADMIN_INI_VERSION, VALUE_ADMIN_INI_VERSION},
        {KEY_UI_LOG_PARAM_DEBUG, VALUE_UI_LOG_PARAM_DEBUG_DEF},
    };
}

bool SystemInfoSettings::isSystemInfoAdminInfoFileExists()
{
    return m_access.isFileExists(SYSTEMINFO_ADMIN_INFO_FILE_NAME) == 0;
}

bool SystemInfoSettings::readAdminInfo()
{
    // A missing file is made from the defaults, never from values in memory
    // that no save confirmed.
    if (!isSystemInfoAdminInfoFileExists())
        createDefaultAdminInfo();
    return readGroup(SYSTEMINFO_ADMIN_INFO_FILE_NAME, GROUP_ADMIN_INFO);
}

bool SystemInfoSettings::writeAdminInfo()
{
    return writeGroup(SYSTEMINFO_ADMIN_INFO_FILE_NAME, GROUP_ADMIN_INFO);
}

SystemInfoSettings::Group SystemInfoSettings::getAdminInfoData() const
{
    return groupData(GROUP_ADMIN_INFO);
}

void SystemInfoSettings::setAdminInfoData(const Group &values)
{
    // The whole group is replaced: start from getAdminInfoData, as UIServer::execSetAdminInfo
    // does, or the debug log switch and the version are lost.
    m_groups[GROUP_ADMIN_INFO] = values;
}

void SystemInfoSettings::initSystemInfoSettings()
{
    // The defaults go in first, so a failed read still leaves every key present; UIServer looks
    // some of them up with at(), which throws on a missing key. The results of the reads and
    // writes are not passed on.
    createDefaultNetWorkSetting();
    if (isSystemInfoNetworkSettingFileExists())
        readNetworkSetting();
    else
        writeNetworkSetting();

    createDefaultSearchCom();
    if (isSystemInfoSearchComFileExists())
        readSearchCom();
    else
        writeSearchCom();

    createDefaultAdminInfo();
    if (isSystemInfoAdminInfoFileExists())
        readAdminInfo();
    else
        writeAdminInfo();
}
