/*
 * Keeps the UPS settings in memory as one map per INI section and moves them between there and the
 * files. For each section a create method first lays down the known keys with their defaults, a
 * read method then overlays the file's values, and the getters answer from memory alone. The
 * setters change only memory, so a change lasts beyond this run only after the matching write
 * method. loadAll runs these steps in the needed order and ends with the hand-off of the port
 * search settings into the main parameter group.
 */
#include "UPSParameterSettings.h"

#include "IniFileWriter.h"

#include <cstdio>

namespace {
// Tells whether key and value fit on one INI line: together they may take at most MAX_LINE - 1
// bytes. A line break would split the entry in two, a zero byte ends a C string, and 0x1a can
// count as end of file in text mode.
bool isWritableLine(const std::string &key, const std::string &value)
{
    if (key.size() + value.size() + 2 > static_cast<size_t>(IniFile::MAX_LINE) + 1)
        return false;
    for (const char c : key + value) {
        if (c == '\r' || c == '\n' || c == '\x1a' || c == '\0')
            return false;
    }
    return true;
}

// The port search kinds the console can choose: 0 no serial port, 1 the
// registered one, 2 all of them.
bool isComSearchKind(const std::string &text)
{
    // The whole text must match, so "01" or " 1" is refused although it reads as a number.
    return text == "0" || text == "1" || text == "2";
}
} // namespace

// Hands out a copy, empty for an unknown section; changes to it reach memory only when it is
// stored back into m_groups.
UPSParameterSettings::Group UPSParameterSettings::groupData(const std::string &section) const
{
    const auto found = m_groups.find(section);
    return found == m_groups.end() ? Group() : found->second;
}

bool UPSParameterSettings::readGroup(const std::string &fileName, const std::string &section)
{
    // Only keys the group already has are taken; memory changes only when
    // the file could be read.
    Group values = groupData(section);
    if (!m_access.readFileDataOrDefault(fileName, section, &values))
        return false;
    m_groups[section] = values;
    return true;
}

bool UPSParameterSettings::writeGroup(const std::string &fileName, const std::string &section)
{
    // A line the INI file cannot hold refuses the whole group, so the file
    // never ends up with only part of a change.
    const Group values = groupData(section);
    for (const auto &entry : values) {
        if (!isWritableLine(entry.first, entry.second)) {
            std::printf("UPSParameterSettings: refused to write %s [Key : %s]\n", fileName.c_str(),
                        entry.first.c_str());
            // Flushed so that the message shows at once even when stdout is buffered into a pipe
            // or file.
            std::fflush(stdout);
            return false;
        }
    }
    return m_access.writeFileData(fileName, section, values);
}

// Replaces the whole group, so values read or set before are lost. The debug log keys are left out
// on purpose of this list's role: a key absent here is neither taken by a read nor written back.
void UPSParameterSettings::createUPSParam()
{
    m_groups[GROUP_UPS_PARAM] = {
        {UPS_PARAM_CONNECT_IDENTIFY, ""},
        {UPS_PARAM_CONNECT_PORT, ""},
        {UPS_PARAM_CONNECT_UPS_NAME, ""},
        {UPS_PARAM_CONNECT_UPS_SERIAL, ""},
        {UPS_PARAM_SEARCH_COM, ""},
        {UPS_PARAM_DATA_LOG_RECODE_TERM, "15"},
        {UPS_PARAM_DATA_LOG_RECODE_INT_NORMAL, "60"},
        {UPS_PARAM_DATA_LOG_RECODE_INT_BACK, "10"},
        {UPS_PARAM_USED_START_DATE, ""},
        {UPS_PARAM_NEXT_BATTERY_REPLACE_DATE, ""},
        {UPS_PARAM_DATA_SYNC_PRIORITY, "0"},
        {UPS_PARAM_DATA_MAX_BACKUP_TIME, "0"},
        {UPS_PARAM_DATA_CMD_ON_START_DELAY, ""},
        {UPS_PARAM_DATA_OBSERVE_TIMER_VALUE, "2000"},
        {UPS_PARAM_DATA_SYNC_TIMER_VALUE, "1800000"},
        {UPS_PARAM_DATA_COMSEARCH_TYPE, "1"},
        {UPS_PARAM_INIVERSION, UPS_PARAM_VERSION_VALUE},
    };
}

// These values stand when the defaults file is missing; this group has no write method, so that
// file is never created from them.
void UPSParameterSettings::createUPSDefaultParam()
{
    m_groups[GROUP_UPS_DEFAULT_PARAM] = {
        {UPS_DEFAULT_PARAM_DATA_LOG_RECODE_TERM, "15"},
        {UPS_DEFAULT_PARAM_DATA_LOG_RECODE_INT_NO, "60"},
        {UPS_DEFAULT_PARAM_DATA_LOG_RECODE_INT_BA, "10"},
        {UPS_DEFAULT_DATA_AUTO_REBOOT, "1"},
        {UPS_DEFAULT_DATA_DELAY_START, "5"},
        {UPS_DEFAULT_DATA_LOAD, "0"},
        {UPS_DEFAULT_DATA_CMD_ON_START_DELAY, "1"},
        {UPS_DEFAULT_DATA_ON_DELAY_OUTLET_A, "0"},
        {UPS_DEFAULT_DATA_ON_DELAY_OUTLET_B, "0"},
        {UPS_DEFAULT_DATA_ON_DELAY_OUTLET_C, "0"},
        {UPS_DEFAULT_DATA_COLD_START, "1"},
        {UPS_DEFAULT_DATA_MAX_BACKUP_TIME_NORMAL, "0"},
        {UPS_DEFAULT_DATA_MAX_BACKUP_TIME_SHORT, "0"},
        {UPS_DEFAULT_DATA_MAX_BACKUP_TIME_LONG, "0"},
        {UPS_DEFAULT_PARAM_DATA_SYNC_PRIORITY, "0"},
    };
}

// Apart from the version the entries start empty and get their values from the file or from
// setUPSData.
void UPSParameterSettings::createUPSData()
{
    m_groups[GROUP_SET_DATA] = {
        {UPS_SET_DATA_BUZZER, ""},
        {UPS_SET_DATA_BATTERY_LIFE_TEST, ""},
        {UPS_SET_DATA_OUTPUT_VOLTAGE, ""},
        {UPS_SET_DATA_INPUT_SENSITIVITY, ""},
        {UPS_SET_DATA_BATTERY_REPLACE_DATE, ""},
        {UPS_SET_DATA_AUTO_REBOOT, ""},
        {UPS_SET_DATA_DELAY_START, ""},
        {UPS_SET_DATA_REBOOT_BATTERY_LEVEL, ""},
        {UPS_SET_DATA_ON_A_DELAY, ""},
        {UPS_SET_DATA_ON_B_DELAY, ""},
        {UPS_SET_DATA_ON_C_DELAY, ""},
        {UPS_SET_DATA_COLD_START, ""},
        {UPS_SET_DATA_OUTLET_B, ""},
        {UPS_SET_DATA_OUTLET_C, ""},
        {UPS_SET_DATA_INIVERSION, UPS_SET_DATA_VERSION_VALUE},
    };
}

void UPSParameterSettings::createUPSCom()
{
    m_groups[GROUP_COM_DATA] = {
        {UPS_COM_DATA_KIND_OF_COMSEARCH, ""},
        {UPS_COM_DATA_PORT, ""},
        {UPS_COM_INI_VERSION, ""},
    };
}

bool UPSParameterSettings::isUPSParamFileExists()
{
    return m_access.isFileExists(UPS_PARAM_FILE_NAME) == 0;
}

bool UPSParameterSettings::isUPSDefaultParamExists()
{
    return m_access.isFileExists(UPS_DEFAULT_DATA_FILE_NAME) == 0;
}

bool UPSParameterSettings::isUPSDataFileExists()
{
    return m_access.isFileExists(UPS_SET_DATA_FILE_NAME) == 0;
}

bool UPSParameterSettings::isUPSComFileExists()
{
    return m_access.isFileExists(UPS_COM_DATA_FILE_NAME) == 0;
}

// Call createUPSParam first: on a group without keys the read has nothing to fill.
bool UPSParameterSettings::readUPSParamFile()
{
    return readGroup(UPS_PARAM_FILE_NAME, GROUP_UPS_PARAM);
}

bool UPSParameterSettings::readUPSDefaultParamFile()
{
    return readGroup(UPS_DEFAULT_DATA_FILE_NAME, GROUP_UPS_DEFAULT_PARAM);
}

bool UPSParameterSettings::readUPSDataFile()
{
    return readGroup(UPS_SET_DATA_FILE_NAME, GROUP_SET_DATA);
}

bool UPSParameterSettings::readUPSComFile()
{
    Group values = groupData(GROUP_COM_DATA);
    // hasUPSComValue tests whether a key is present, not whether its text is filled. A key left in
    // the map with an empty text would therefore count as held, and takeOverUPSCom would copy that
    // empty text over the setting.
    if (!m_access.readFileData(UPS_COM_DATA_FILE_NAME, GROUP_COM_DATA, &values))
        return false;
    const auto kind = values.find(UPS_COM_DATA_KIND_OF_COMSEARCH);
    if (kind != values.end() && !isComSearchKind(kind->second)) {
        std::printf("UPSParameterSettings: ignored %s=%s of %s\n", kind->first.c_str(),
                    kind->second.c_str(), UPS_COM_DATA_FILE_NAME.c_str());
        std::fflush(stdout);
        // With the kind gone, for example "3", the search type in the parameter group stays as it
        // was, while a port from the same file is still taken. The erase comes after the message
        // because it invalidates the iterator.
        values.erase(kind);
    }
    m_groups[GROUP_COM_DATA] = values;
    return true;
}

bool UPSParameterSettings::writeUPSParamFile()
{
    return writeGroup(UPS_PARAM_FILE_NAME, GROUP_UPS_PARAM);
}

bool UPSParameterSettings::writeUPSDataFile()
{
    return writeGroup(UPS_SET_DATA_FILE_NAME, GROUP_SET_DATA);
}

UPSParameterSettings::Group UPSParameterSettings::getUPSParam() const
{
    return groupData(GROUP_UPS_PARAM);
}

// Replaces the group rather than merging: a key missing from the argument is dropped from memory
// and from later reads and writes. To change one value, start from the map getUPSParam returns, as
// takeOverUPSCom does.
void UPSParameterSettings::setUPSParam(const Group &values)
{
    m_groups[GROUP_UPS_PARAM] = values;
}

UPSParameterSettings::Group UPSParameterSettings::getUPSDefaultParam() const
{
    return groupData(GROUP_UPS_DEFAULT_PARAM);
}

UPSParameterSettings::Group UPSParameterSettings::getUPSData() const
{
    return groupData(GROUP_SET_DATA);
}

// Replaces the whole group like setUPSParam, so pass a complete map.
void UPSParameterSettings::setUPSData(const Group &values)
{
    m_groups[GROUP_SET_DATA] = values;
}

std::string UPSParameterSettings::groupValue(const std::string &section,
                                             const std::string &key) const
{
    const auto group = m_groups.find(section);
    if (group == m_groups.end())
        return std::string();
    const auto found = group->second.find(key);
    // A missing key and a stored empty text look the same to the caller; hasUPSComValue tells them
    // apart for the hand-off group.
    return found == group->second.end() ? std::string() : found->second;
}

std::string UPSParameterSettings::getUPSParamValue(const std::string &key) const
{
    return groupValue(GROUP_UPS_PARAM, key);
}

std::string UPSParameterSettings::getUPSDefaultParamValue(const std::string &key) const
{
    return groupValue(GROUP_UPS_DEFAULT_PARAM, key);
}

std::string UPSParameterSettings::getUPSDataValue(const std::string &key) const
{
    return groupValue(GROUP_SET_DATA, key);
}

std::string UPSParameterSettings::getUPSComValue(const std::string &key) const
{
    return groupValue(GROUP_COM_DATA, key);
}

bool UPSParameterSettings::hasUPSComValue(const std::string &key) const
{
    const auto group = m_groups.find(GROUP_COM_DATA);
    return group != m_groups.end() && group->second.count(key) != 0;
}

void UPSParameterSettings::deleteUPSComDataFile()
{
    const std::string path = m_access.getFilePathName(UPS_COM_DATA_FILE_NAME);
    const std::string aside = m_access.getFilePathName("_" + UPS_COM_DATA_FILE_NAME);
    // rename replaces an older file of that name in one step.
    (void)std::rename(path.c_str(), aside.c_str());
    // Reads of the settings come from memory: the file is gone there too.
    if (IniFileWriter *writer = IniFileWriter::installed())
        writer->remember(path, false, std::string());
}

// Also false when the hand-off file itself cannot be read; the parameter group is then untouched.
bool UPSParameterSettings::takeOverUPSCom()
{
    // The file is put aside only once its values are safely in UPSParam.ini;
    // otherwise it stays for the next start to try again.
    if (!readUPSComFile())
        return false;
    bool written = true;
    if (hasUPSComValue(UPS_COM_DATA_KIND_OF_COMSEARCH)) {
        Group param = getUPSParam();
        param[UPS_PARAM_DATA_COMSEARCH_TYPE] = getUPSComValue(UPS_COM_DATA_KIND_OF_COMSEARCH);
        setUPSParam(param);
        // The write stands left of && so that it runs whatever came before, while one failure
        // keeps the result false. Each write puts out the whole group, so the port's write below
        // carries the search kind as well.
        written = writeUPSParamFile() && written;
    }
    if (hasUPSComValue(UPS_COM_DATA_PORT)) {
        Group param = getUPSParam();
        param[UPS_PARAM_SEARCH_COM] = getUPSComValue(UPS_COM_DATA_PORT);
        setUPSParam(param);
        written = writeUPSParamFile() && written;
    }
    // Still true when neither key was held, so a file with nothing usable is put aside too.
    if (written)
        deleteUPSComDataFile();
    return written;
}

bool UPSParameterSettings::loadAll()
{
    // Collects the results without stopping: each step is called before ok is tested, so one
    // failing file does not keep the others from being loaded.
    bool ok = true;
    createUPSDefaultParam();
    if (isUPSDefaultParamExists())
        ok = readUPSDefaultParamFile() && ok;

    // An existing file that does not read is kept as it is, never replaced
    // by the defaults.
    createUPSParam();
    // A missing file is created from the defaults just laid down, so the next start finds one to
    // read.
    if (isUPSParamFileExists())
        ok = readUPSParamFile() && ok;
    else
        ok = writeUPSParamFile() && ok;

    createUPSData();
    if (isUPSDataFileExists())
        ok = readUPSDataFile() && ok;
    else
        ok = writeUPSDataFile() && ok;

    // Must follow the loading of the parameter group. The hand-off writes that whole group, and
    // done earlier it would put the defaults over the values saved in the file.
    createUPSCom();
    if (isUPSComFileExists())
        ok = takeOverUPSCom() && ok;
    return ok;
}
