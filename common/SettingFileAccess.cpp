/*
 * Reads and writes whole sections of INI files as maps, and single keys through a record the
 * caller has opened. The map methods build the path in the settings directory, open or create the
 * record, handle the keys one by one and close it, which is when changes are saved. They share the
 * one m_fileInfo, so calls on the same object must not overlap. The single-key methods leave
 * opening and closing to the caller.
 */
#include "SettingFileAccess.h"

#include "CommonDirUtils.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
// readFileData's capacity for one value; a loaded line is never longer.
constexpr int READ_CAPACITY = 65536;

void print(const char *format, ...) __attribute__((format(printf, 1, 2)));
void print(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    // Flushed at once so the line shows even when standard output is a pipe or a file, which is
    // fully buffered.
    std::fflush(stdout);
}
} // namespace

SettingFileAccess::SettingFileAccess(mode_t fileMode) : m_fileMode(fileMode) {}

std::string SettingFileAccess::getFilePathName(std::string name)
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return dirs->concatPath(dirs->getIniDir(), name);
}

// Any non-zero code from checkFile, not only absence, comes back as -1.
int SettingFileAccess::isFileExists(std::string name)
{
    // A save still queued for the disk counts as the file.
    const int result = IniFile::checkFile(getFilePathName(name).c_str()) == 0 ? 0 : -1;
    print(" isFileExists : %d\n", result);
    return result;
}

int SettingFileAccess::openFile(std::string path, IniFile::fileinfo *fi)
{
    return openOrCreate(path, fi, nullptr);
}

int SettingFileAccess::openOrCreate(const std::string &path, IniFile::fileinfo *fi, bool *created)
{
    if (created)
        *created = false;
    int result = IniFile::open(path.c_str(), fi, m_fileMode);
    if (result == IniFile::RESULT_NOT_EXIST) {
        // Set before create is tried, so the flag means something only when RESULT_OK is returned.
        if (created)
            *created = true;
        result = IniFile::create(path.c_str(), fi, m_fileMode);
        if (result != IniFile::RESULT_OK)
            print("openFile: Create Error [%d]\n", result);
    } else if (result != IniFile::RESULT_OK) {
        // Creating it anew would throw away whatever the file holds: report
        // and keep it.
        print("openFile: Open Error [%d]\n", result);
    }
    // A failed open or create resets fi, so the caller is not left with a half-filled record.
    if (result != IniFile::RESULT_OK)
        IniFile::initFileInfo(fi);
    return result;
}

int SettingFileAccess::closeFile(IniFile::fileinfo *fi)
{
    const int result = IniFile::close(fi);
    if (result == IniFile::RESULT_ERROR)
        print("closeFile: Error [%d]\n", result);
    return result;
}

bool SettingFileAccess::readFileData(IniFile::fileinfo *fi, std::string section, std::string key,
                                     std::string *value)
{
    std::vector<char> buffer(READ_CAPACITY + 1);
    // Goes in as the room for the value and comes back as its length, so assign below needs no
    // terminator.
    int length = READ_CAPACITY;
    // A null value skips the read and takes the same error path as a failed one.
    const int result =
        value ? IniFile::readData(fi, section.c_str(), key.c_str(), buffer.data(), &length)
              : IniFile::RESULT_ERROR;
    if (result != IniFile::RESULT_OK) {
        print("readFileData: Error %d [Group : %s, Key : %s]\n", result, section.c_str(),
              key.c_str());
        return false;
    }
    value->assign(buffer.data(), static_cast<size_t>(length));
    return true;
}

bool SettingFileAccess::writeFileData(IniFile::fileinfo *fi, std::string section, std::string key,
                                      std::string value)
{
    // A NUL inside a text would silently cut it short in the file.
    const bool embeddedNul = section.find('\0') != std::string::npos ||
                             key.find('\0') != std::string::npos ||
                             value.find('\0') != std::string::npos;
    const int result = embeddedNul
                           ? IniFile::RESULT_ERROR
                           : IniFile::writeData(fi, section.c_str(), key.c_str(), value.c_str());
    if (result == IniFile::RESULT_OK)
        return true;
    // The value may be a password: the line names the key only.
    print("writeFileData: Error %d [Group : %s, Key : %s]\n", result, section.c_str(), key.c_str());
    return false;
}

bool SettingFileAccess::readFileDataOrDefault(std::string name, std::string section,
                                              std::map<std::string, std::string> *values)
{
    return readSection(name, section, values, MissingKeys::KeepDefault);
}

bool SettingFileAccess::readFileData(std::string name, std::string section,
                                     std::map<std::string, std::string> *values)
{
    return readSection(name, section, values, MissingKeys::Remove);
}

// Shared by both map reads; missing decides what happens to a key that cannot be read. Once the
// file is open the result is true, even if no key was found.
bool SettingFileAccess::readSection(const std::string &name, const std::string &section,
                                    std::map<std::string, std::string> *values, MissingKeys missing)
{
    if (!values)
        return false;
    bool created = false;
    if (openOrCreate(getFilePathName(name), &m_fileInfo, &created) != IniFile::RESULT_OK)
        return false;
    if (created && missing == MissingKeys::KeepDefault) {
        // A missing file is created with its defaults at once, in one save,
        // rather than left for a later save that a crash or a full disk may
        // never let happen.
        bool allWritten = true;
        // The write stands left of &&, so the remaining keys are still tried after one has failed.
        for (const auto &entry : *values)
            allWritten =
                writeFileData(&m_fileInfo, section, entry.first, entry.second) && allWritten;
        if (!allWritten) {
            print("readFileData: defaults of %s not saved\n", name.c_str());
            // Dropped without a close, since closing would save an incomplete set of defaults.
            IniFile::initFileInfo(&m_fileInfo);
        } else {
            (void)closeAndReport();
        }
        // The map already holds the defaults, so the read succeeds even when saving them failed.
        return true;
    }

    // Collected apart from the caller's map, so a key left out here disappears from it. Given a=1
    // and b=2 and a file with only a=5, KeepDefault gives a=5 and b=2, Remove just a=5.
    std::map<std::string, std::string> result;
    for (const auto &entry : *values) {
        std::string value;
        if (readFileData(&m_fileInfo, section, entry.first, &value))
            result[entry.first] = value;
        else if (missing == MissingKeys::KeepDefault)
            result[entry.first] = entry.second;
        else
            print("groupname %s  %s\n", section.c_str(), entry.first.c_str());
    }
    *values = std::move(result);

    // Only read: close writes nothing and leaves the backup alone.
    (void)closeAndReport();
    return true;
}

bool SettingFileAccess::writeFileData(std::string name, std::string section,
                                      std::map<std::string, std::string> values)
{
    if (openFile(getFilePathName(name), &m_fileInfo) != IniFile::RESULT_OK)
        return false;

    bool allWritten = true;
    for (const auto &entry : values) {
        // One refused key does not stop the others: the file is still closed, and only the result
        // turns false.
        if (!writeFileData(&m_fileInfo, section, entry.first, entry.second))
            allWritten = false;
    }
    const bool saved = closeAndReport();
    return allWritten && saved;
}

// Unlike closeFile, reports every code but RESULT_OK as a failure.
bool SettingFileAccess::closeAndReport()
{
    if (IniFile::close(&m_fileInfo) == IniFile::RESULT_OK)
        return true;
    print("closeFile: Error [%d]\n", IniFile::RESULT_ERROR);
    return false;
}

void SettingFileAccess::initFile()
{
    IniFile::initFileInfo(&m_fileInfo);
}
