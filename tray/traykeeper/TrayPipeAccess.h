#pragma once

#include <QString>

#include <string>
#include <sys/types.h>

// Who may use the tray pipes besides the daemon. The pipes stay owned by the
// daemon's user; the tray group gets only what the tray icon's side of the
// link needs: writing "Traykeeper.in", and reading "Traykeeper.out" (with
// write, because that side holds its reading pipe open read-write while it
// waits for the daemon). Others get nothing. Without the group the pipes are
// the owner's alone.
class TrayPipeAccess
{
public:
    static constexpr mode_t kInModeWithGroup = 0620;
    static constexpr mode_t kOutModeWithGroup = 0660;
    static constexpr mode_t kOwnerOnlyMode = 0600;

    // An empty or unknown group name leaves the pipes to the owner.
    explicit TrayPipeAccess(const QString &groupName);

    bool hasGroup() const { return groupKnown; }
    gid_t groupId() const { return gid; }

    // Sets group and modes of both pipes; false when a path is not a FIFO or
    // could not be changed.
    bool apply(const std::string &inPath, const std::string &outPath) const;

private:
    static bool applyTo(const std::string &path, gid_t group, mode_t mode);

    bool groupKnown = false;
    gid_t gid = 0;
};
