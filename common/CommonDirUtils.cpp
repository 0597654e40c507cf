/*
 * Builds the directory paths from a fixed root passed through rootedPath, the product's folder
 * names and the version. The creating getters go through createdWithMode, which calls createDir
 * for the missing levels and then sets the leaf's mode. Once keepKnownDirs has been called, paths
 * confirmed as directories are remembered and returned without touching the disk. The flag and the
 * set are guarded by knownLock, which is held during the disk calls too, so creating getters run
 * one at a time.
 */
#include "CommonDirUtils.h"

#include "LocalIpcNames.h"
#include "RootedPath.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr mode_t kDirMode = 0755;
// Programs of the logged-in user write their own diagnostic logs here, so the
// directory is writable by all but sticky, like /tmp.
constexpr mode_t kLogDirMode = 01777;
} // namespace

CommonDirUtils *CommonDirUtils::instance()
{
    static CommonDirUtils utils;
    return &utils;
}

// Adds a slash only when head lacks one: "/a" and "b" give "/a/b". An empty head returns tail
// unchanged, so no leading slash appears.
std::string CommonDirUtils::concatPath(std::string head, std::string tail)
{
    if (head.empty())
        return tail;
    if (head.back() != '/')
        head += '/';
    return head + tail;
}

std::string CommonDirUtils::productDir(const char *root)
{
    std::string path = rootedPath(std::string(root));
    path = concatPath(path, DIR_NAME_KAVEX);
    path = concatPath(path, DIR_NAME_PRODUCT);
    return concatPath(path, MAC_VERSION.toStdString());
}

void CommonDirUtils::keepKnownDirs()
{
    std::lock_guard<std::mutex> guard(knownLock);
    keepKnown = true;
}

void CommonDirUtils::createDir(std::string path)
{
    if (path.empty())
        return;
    struct stat st;
    // Anything already at the path ends the work, whatever its kind or mode.
    if (::stat(path.c_str(), &st) == 0)
        return;

    // Walk down the path and make each missing component; chmod afterwards
    // gives the exact mode whatever the umask is.
    std::string::size_type pos = (path.front() == '/') ? 1 : 0;
    // For "/a/b" the search starts at 1, past the root slash, and yields "/a" and then "/a/b"; the
    // last part is reached when find returns npos.
    while (pos != std::string::npos) {
        pos = path.find('/', pos);
        const std::string part = path.substr(0, pos);
        if (pos != std::string::npos)
            ++pos;
        if (part.empty() || ::stat(part.c_str(), &st) == 0)
            continue;
        // EEXIST means another process made the component after the stat above; its mode is left
        // alone and the walk goes on.
        if (::mkdir(part.c_str(), kDirMode) == 0)
            ::chmod(part.c_str(), kDirMode);
        else if (errno != EEXIST)
            return; // reported by the caller's later file operation
    }
}

std::string CommonDirUtils::createdWithMode(const std::string &path, unsigned mode)
{
    std::lock_guard<std::mutex> guard(knownLock);
    if (keepKnown && known.count(path) != 0)
        return path;
    struct stat st;
    // Must be read before createDir, since only a directory that was missing gets the special
    // mode; an existing one keeps its own. createDir has already set kDirMode, so that mode needs
    // no second chmod.
    const bool existed = ::stat(path.c_str(), &st) == 0;
    createDir(path);
    if (!existed && mode != kDirMode)
        ::chmod(path.c_str(), mode);
    // Only a directory that is really there is remembered, so a failed creation is tried again on
    // the next call. A remembered one that is deleted later is not made again.
    if (keepKnown && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        known.insert(path);
    return path;
}

std::string CommonDirUtils::getDataProductDir()
{
    return createdWithMode(productDir(APP_DATA_ROOT), kDirMode);
}

std::string CommonDirUtils::getIniDir()
{
    return createdWithMode(concatPath(productDir(APP_DATA_ROOT), DIR_NAME_INIT), kDirMode);
}

std::string CommonDirUtils::getLogDir()
{
    return createdWithMode(concatPath(productDir(APP_DATA_ROOT), DIR_NAME_LOG), kLogDirMode);
}

std::string CommonDirUtils::getDataDir()
{
    return createdWithMode(concatPath(productDir(APP_DATA_ROOT), DIR_NAME_DATA), kDirMode);
}

std::string CommonDirUtils::getCustomIniDirPath(std::string name)
{
    return concatPath(productDir(APP_DATA_ROOT), name);
}

std::string CommonDirUtils::getCustomIniDir(std::string name)
{
    return createdWithMode(getCustomIniDirPath(name), kDirMode);
}

std::string CommonDirUtils::getScriptDir()
{
    // getPDFCSVDir and getImportExportDir return this directory too, so a change here moves all
    // three.
    return createdWithMode(productDir(PUBLIC_DOCUMENT_ROOT), kDirMode);
}

std::string CommonDirUtils::getPDFCSVDir()
{
    return getScriptDir();
}

std::string CommonDirUtils::getImportExportDir()
{
    return getScriptDir();
}

std::string CommonDirUtils::getAppDataDir()
{
    return rootedPath(std::string(APP_DATA_ROOT));
}

std::string CommonDirUtils::getPublicDocumentDir()
{
    return rootedPath(std::string(PUBLIC_DOCUMENT_ROOT));
}

std::string CommonDirUtils::getCurrentDir()
{
    return QFile::encodeName(QDir::toNativeSeparators(QDir::currentPath())).toStdString();
}

std::string CommonDirUtils::getWinPath(int)
{
    return std::string();
}
