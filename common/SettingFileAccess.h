#pragma once

#include "IniFile.h"

#include <map>
#include <string>
#include <sys/types.h>

// Section-wise access to the INI files of the settings directory for the
// settings classes: a section's values travel as a key-ordered map, with the
// caller's values as defaults. Failures are printed to standard output and
// reported as false (or the INI library's code).
class SettingFileAccess
{
public:
    // fileMode is the mode of files this object creates or rewrites: 0644 for
    // settings, 0600 for files holding credentials.
    explicit SettingFileAccess(mode_t fileMode = IniFile::DEFAULT_FILE_MODE);

    std::string getFilePathName(std::string name);
    // 0 when the file exists in the settings directory, -1 when it does not.
    int isFileExists(std::string name);

    // Opens the file, or a new record for it when it does not exist (saved on
    // close, never left empty on disk). An existing file that fails to load
    // is left alone and its code returned.
    int openFile(std::string path, IniFile::fileinfo *fi);
    int closeFile(IniFile::fileinfo *fi);
    bool readFileData(IniFile::fileinfo *fi, std::string section, std::string key,
                      std::string *value);
    bool writeFileData(IniFile::fileinfo *fi, std::string section, std::string key,
                       std::string value);

    // Reads every key of the map; keys the file lacks keep the map's value.
    // A missing file is created holding the map.
    bool readFileDataOrDefault(std::string name, std::string section,
                               std::map<std::string, std::string> *values);
    // Reads every key of the map; keys the file lacks are removed from it.
    bool readFileData(std::string name, std::string section,
                      std::map<std::string, std::string> *values);
    // Writes every key of the map; false when a key or the save failed.
    bool writeFileData(std::string name, std::string section,
                       std::map<std::string, std::string> values);

    void initFile();

private:
    enum class MissingKeys
    {
        KeepDefault,
        Remove
    };
    int openOrCreate(const std::string &path, IniFile::fileinfo *fi, bool *created);
    bool readSection(const std::string &name, const std::string &section,
                     std::map<std::string, std::string> *values, MissingKeys missing);
    bool closeAndReport();

    IniFile::fileinfo m_fileInfo;
    mode_t m_fileMode;
};
