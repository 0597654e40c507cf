/*
 * Finds a data file by asking the dynamic loader where this very code was loaded from, then
 * looking in that folder and in its parent.
 */
#include "InstalledDataFile.h"

#include "DataRoot.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace kups {

namespace {

std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool isRegularFile(const std::string &path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::string installedDataFile(const std::string &name)
{
    // For a library at /opt/x/lib/libk.so the candidates are /opt/x/lib/name, then /opt/x/name. A
    // relative loader path is passed over, since it would depend on the current directory.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&installedDataFile), &info) != 0 && info.dli_fname &&
        info.dli_fname[0] == '/') {
        const std::string own = folderOf(info.dli_fname);
        for (const std::string &folder : {own, folderOf(own)}) {
            if (!folder.empty() && isRegularFile(folder + '/' + name))
                return folder + '/' + name;
        }
    }
    // This fallback is returned without checking that the file exists.
    return dataRootPath("/usr/local/bin/KAVEX/VYX/1.0/" + name);
}

} // namespace kups
