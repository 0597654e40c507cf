/*
 * Writes several sections into one settings file through SettingFileAccess: opens it, sets each
 * value and saves once at the end.
 */
#include "SettingSections.h"

bool writeSettingSections(SettingFileAccess &access, const std::string &fileName,
                          const std::vector<SettingSection> &sections)
{
    IniFile::fileinfo file;
    if (access.openFile(access.getFilePathName(fileName), &file) != IniFile::RESULT_OK)
        return false;
    for (const SettingSection &section : sections) {
        for (const auto &entry : section.second) {
            if (!access.writeFileData(&file, section.first, entry.first, entry.second)) {
                // Dropped unsaved: the file stays as it was.
                IniFile::initFileInfo(&file);
                return false;
            }
        }
    }
    // The save happens here, so false can also mean that every value was accepted but the file was
    // not stored.
    return access.closeFile(&file) == IniFile::RESULT_OK;
}
