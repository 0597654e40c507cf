/*
 * Holds three groups of settings as text maps in memory and moves them to and from their INI
 * files. Each group has the same operations: create defaults, test for the file, read, write, and
 * get or set the whole map. Defaults have to be created before a read, because readGroup passes
 * the current map to the reader and only keys already in it are taken. Getters return copies and
 * setters change memory only, so a change reaches the disk through the matching write call.
 */
#include "ShutdownSettings.h"

#include "ShutdownDefine.h"
#include "ShutdownOptionData.h"

#include <cstdio>

namespace {
// The length test lets key and value have at most MAX_LINE - 1 characters together, which leaves
// one for the '=' between them.
bool isWritableLine(const std::string &key, const std::string &value)
{
    if (key.size() + value.size() + 2 > static_cast<size_t>(IniFile::MAX_LINE) + 1)
        return false;
    for (const char c : key + value) {
        // A line break would split the entry into two lines at the next read, 0x1a is the old
        // end-of-file mark of text files, and a NUL ends a C string early.
        if (c == '\r' || c == '\n' || c == '\x1a' || c == '\0')
            return false;
    }
    return true;
}
} // namespace

// Looks the group up with find, so asking for a group that was never set gives an empty map and
// adds nothing to m_groups.
ShutdownSettings::Group ShutdownSettings::groupData(const std::string &group) const
{
    const auto found = m_groups.find(group);
    return found == m_groups.end() ? Group() : found->second;
}

bool ShutdownSettings::readGroup(const std::string &fileName, const std::string &section,
                                 const std::string &group)
{
    // Only the keys the group knows are taken; the map is replaced only when
    // the file could be read.
    Group values = groupData(group);
    if (!m_access.readFileDataOrDefault(fileName, section, &values))
        return false;
    m_groups[group] = values;
    return true;
}

bool ShutdownSettings::writeGroup(const std::string &fileName, const std::string &section,
                                  const std::string &group)
{
    const Group values = groupData(group);
    for (const auto &entry : values) {
        if (!isWritableLine(entry.first, entry.second)) {
            std::printf("ShutdownSettings: refused to write %s [Key : %s]\n", fileName.c_str(),
                        entry.first.c_str());
            std::fflush(stdout);
            return false;
        }
    }
    return m_access.writeFileData(fileName, section, values);
}

// Replaces the whole group and so drops whatever it held. The numbers equal the fallbacks in
// ShutdownParamData.cpp; if only one side changed, a new file and a record lacking the key would
// disagree.
void ShutdownSettings::createDefaultShutdownOSParam()
{
    m_groups[GROUP_SHUTDOWN_OS_PARAM] = {
        {KEY_WAIT_TIME, "60"},
        {KEY_OS_SHUTDOWN_MODE, "0"},
        {KEY_SHUTDOWN_DELAY_TIME, "0"},
        {KEY_SHUTDOWN_EXE_TIME, "180"},
        {KEY_WAIT_EXTERNAL_CMD_TIME, "0"},
        {KEY_VIRTUAL_SERVER_SHUTDOWN_MODE, "0"},
        {KEY_GUEST_OS_SHUTDOWN_MODE, "0"},
        {KEY_SHUTDOWN_COMPLETED_RETARD_MSEC_TIME, "2000"},
        {KEY_SHUTDOWN_OS_INI_VERSION, VALUE_SHUTDOWN_OS_INI_VERSION},
    };
}

bool ShutdownSettings::isShutdownOSParamFileExists()
{
    // A result of 0 from isFileExists counts as present, here and in the two other file tests.
    return m_access.isFileExists(SHUTDOWN_OS_PARAM_FILE_NAME) == 0;
}

bool ShutdownSettings::readShutdownOSParamFile()
{
    return readGroup(SHUTDOWN_OS_PARAM_FILE_NAME, GROUP_SHUTDOWN_OS_PARAM, GROUP_SHUTDOWN_OS_PARAM);
}

bool ShutdownSettings::writeShutdownOSParamFile()
{
    return writeGroup(SHUTDOWN_OS_PARAM_FILE_NAME, GROUP_SHUTDOWN_OS_PARAM,
                      GROUP_SHUTDOWN_OS_PARAM);
}

ShutdownSettings::Group ShutdownSettings::getShutdownOSParamData() const
{
    return groupData(GROUP_SHUTDOWN_OS_PARAM);
}

// Replaces the group without merging: a key absent from values is gone from memory and from the
// next write. To change one key, start from the copy that getShutdownOSParamData returns.
void ShutdownSettings::setShutdownOSParamData(const Group &values)
{
    m_groups[GROUP_SHUTDOWN_OS_PARAM] = values;
}

void ShutdownSettings::createDefaultShutdownUPSParam()
{
    m_groups[GROUP_SHUTDOWN_UPS_PARAM_DEFAULT] = {
        {KEY_UPS_INDEX, DEFAULT_VALUE_UPS_INDEX},
        {KEY_SELECT_UPS_OUTPUT_CONCENT, "0"},
        {KEY_UPS_AUTO_STOP, "1"},
        {KEY_EXTERNAL_DEVICE_WAIT_TIME_A, "0"},
        {KEY_EXTERNAL_DEVICE_WAIT_TIME_B, "0"},
        {KEY_EXTERNAL_DEVICE_WAIT_TIME_C, "0"},
        {KEY_SHUTDOWN_UPS_INI_VERSION, VALUE_SHUTDOWN_UPS_INI_VERSION},
    };
}

bool ShutdownSettings::isShutdownUPSParamFileExists()
{
    return m_access.isFileExists(SHUTDOWN_UPS_PARAM_FILE_NAME) == 0;
}

bool ShutdownSettings::readShutdownUPSParamFile()
{
    // Section and group differ for this file alone. Passing the section name as the group would
    // start from a map that was never filled, so no key would be known and none taken.
    return readGroup(SHUTDOWN_UPS_PARAM_FILE_NAME, GROUP_SHUTDOWN_UPS_PARAM,
                     GROUP_SHUTDOWN_UPS_PARAM_DEFAULT);
}

bool ShutdownSettings::writeShutdownUPSParamFile()
{
    return writeGroup(SHUTDOWN_UPS_PARAM_FILE_NAME, GROUP_SHUTDOWN_UPS_PARAM,
                      GROUP_SHUTDOWN_UPS_PARAM_DEFAULT);
}

ShutdownSettings::Group ShutdownSettings::getShutdownUPSParamData() const
{
    return groupData(GROUP_SHUTDOWN_UPS_PARAM_DEFAULT);
}

void ShutdownSettings::setShutdownUPSParamData(const Group &values)
{
    m_groups[GROUP_SHUTDOWN_UPS_PARAM_DEFAULT] = values;
}

// Builds the group from the flag table, so a flag added there gets its default here without a
// change. The table must hold FLAG_COUNT entries, each with a valid key pointer.
void ShutdownSettings::createDefaultShutdownOption()
{
    Group defaults;
    const ShutdownOptionData::Flag *flags = ShutdownOptionData::flags();
    for (int i = 0; i < ShutdownOptionData::FLAG_COUNT; ++i)
        defaults[*flags[i].key] = std::to_string(flags[i].defaultValue);
    // The version is text and not a 0/1 flag, so it is added apart from the table.
    defaults[KEY_SHUTDOWN_OPTION_INI_VERSION] = VALUE_SHUTDOWN_OPTION_INI_VERSION;
    m_groups[GROUP_SHUTDOWN_OPTION] = defaults;
}

bool ShutdownSettings::isShutdownOptionFileExists()
{
    return m_access.isFileExists(SHUTDOWN_OPTION_FILE_NAME) == 0;
}

bool ShutdownSettings::readShutdownOptionFile()
{
    return readGroup(SHUTDOWN_OPTION_FILE_NAME, GROUP_SHUTDOWN_OPTION, GROUP_SHUTDOWN_OPTION);
}

bool ShutdownSettings::writeShutdownOptionFile()
{
    return writeGroup(SHUTDOWN_OPTION_FILE_NAME, GROUP_SHUTDOWN_OPTION, GROUP_SHUTDOWN_OPTION);
}

ShutdownSettings::Group ShutdownSettings::getShutdownOptionData() const
{
    return groupData(GROUP_SHUTDOWN_OPTION);
}

void ShutdownSettings::setShutdownOptionData(const Group &values)
{
    m_groups[GROUP_SHUTDOWN_OPTION] = values;
}
