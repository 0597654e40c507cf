/*
 * Looks the tray group up once, on construction, and later applies it to the two pipes by path.
 * Both FIFOs must exist before apply() is called, since nothing here creates them.
 */
#include "TrayPipeAccess.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

TrayPipeAccess::TrayPipeAccess(const QString &groupName)
{
    if (groupName.isEmpty())
        return;
    const QByteArray name = groupName.toLocal8Bit();
    struct group entry;
    struct group *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found) {
        groupKnown = true;
        gid = found->gr_gid;
    } else {
        qWarning("Traykeeper: tray group %s does not exist; the tray pipes admit their owner only",
                 name.constData());
    }
}

bool TrayPipeAccess::apply(const std::string &inPath, const std::string &outPath) const
{
    const gid_t group = groupKnown ? gid : ::getegid();
    // Both results are taken before they are combined, so a failure on the first pipe does not
    // leave the second one with its old access.
    const bool in = applyTo(inPath, group, groupKnown ? kInModeWithGroup : kOwnerOnlyMode);
    const bool out = applyTo(outPath, group, groupKnown ? kOutModeWithGroup : kOwnerOnlyMode);
    return in && out;
}

// O_NONBLOCK lets the read-only open return at once; without it, opening a FIFO that has no writer
// would block the caller.
bool TrayPipeAccess::applyTo(const std::string &path, gid_t group, mode_t mode)
{
    // Changed through a descriptor of the FIFO itself, never through a link
    // someone may have put in its place.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // The checks stop at the first failure, so something that is not a FIFO is closed unchanged.
    // uid_t(-1) keeps the owner. The group is set before the mode, so the new group bits are not
    // granted to the previous group.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) &&
                    ::fchown(fd, uid_t(-1), group) == 0 && ::fchmod(fd, mode) == 0;
    ::close(fd);
    if (!ok)
        qWarning("Traykeeper: could not set the access of %s", path.c_str());
    return ok;
}
