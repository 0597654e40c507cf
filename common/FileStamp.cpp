/*
 * Detects changes from stat data alone, without reading content; stat follows symbolic links, so
 * the stamp describes the target.
 */
#include "FileStamp.h"

#include <sys/stat.h>

bool FileStamp::operator==(const FileStamp &other) const
{
    const auto same = [](const struct timespec &a, const struct timespec &b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    // The change time also reveals a same-size rewrite whose modification time was set back.
    return present == other.present && device == other.device && inode == other.inode &&
           size == other.size && same(modified, other.modified) && same(changed, other.changed);
}

FileStamp FileStamp::of(const std::string &path)
{
    FileStamp stamp;
    struct stat st;
    // Any stat failure, such as a directory that denies access, counts as missing.
    if (::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.present = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}
