/*
 * Collects the names of dialogue files in the scripts directory by comparing the end of each entry
 * name.
 */
#include "ScriptSearcher.h"

#include "CommonDirUtils.h"

#include <QFile>

#include <cstring>
#include <dirent.h>

bool ScriptSearcher::search(QStringList &names)
{
    const std::string dir = CommonDirUtils::instance()->getScriptDir();
    DIR *stream = ::opendir(dir.c_str());
    if (!stream)
        return false;
    static const char kExtension[] = ".usc";
    const size_t extensionLength = std::strlen(kExtension);
    while (const dirent *entry = ::readdir(stream)) {
        const size_t length = std::strlen(entry->d_name);
        // The length test keeps the tail pointer inside the name: "night.usc" has 9 characters, so
        // the comparison starts at index 5.
        if (length > extensionLength &&
            std::strcmp(entry->d_name + length - extensionLength, kExtension) == 0)
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(stream);
    return true;
}
