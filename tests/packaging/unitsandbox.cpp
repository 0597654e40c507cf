// Runs a unit's ExecStart program under the unit's own restrictions, read
// from the unit file, the way systemd sets them up:
//   unitsandbox [--accounts] UNIT-FILE ROOT GROUPS-FILE [PROGRAM ARGS...]
// ROOT is where the package was installed (the programs' VYX_ROOT): the
// program is ROOT plus ExecStart's path, ReadWritePaths lie under ROOT.
// GROUPS-FILE is what "systemd-analyze syscall-filter" printed, so the
// system-call groups are this machine's systemd's; "-" applies no filter.
// --accounts puts ROOT's passwd and group files in place of the system's, as
// the accounts the package made would be on a real install.
// Applied: SystemCallFilter (with the @default set that systemd adds to an
// allow-list), SystemCallErrorNumber, SystemCallArchitectures=native,
// MemoryDenyWriteExecute, RestrictAddressFamilies, CapabilityBoundingSet,
// NoNewPrivileges, ProtectSystem=strict, ReadWritePaths, ProtectHome,
// PrivateTmp, PrivateNetwork. Not applied: device cgroups (DevicePolicy,
// DeviceAllow, PrivateDevices), ProtectProc and the kernel/clock/hostname
// protections beyond their system calls.
// When no mount namespace can be made, the paths are not restricted and the
// first line on standard error says so; exit status 226 is systemd's for a
// namespace that could not be set up (a missing ReadWritePaths folder).

#include <seccomp.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/capability.h>
#include <map>
#include <sched.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kExitNamespace = 226;

// Ends the process where a step goes wrong, so callers handle no error values. The noreturn mark
// lets capabilityNamed, which returns an int, finish with this call and no return statement.
[[noreturn]] void fail(int status, const std::string &text)
{
    std::fprintf(stderr, "unitsandbox: %s\n", text.c_str());
    std::exit(status);
}

// Splits on runs of white space, so an empty or blank text gives an empty list. Quotes have no
// meaning here: a quoted argument with a space in it becomes two words.
std::vector<std::string> words(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// Every "Key=value" of the [Service] section, in order.
std::vector<std::pair<std::string, std::string>> serviceSettings(const std::string &unit)
{
    std::ifstream in(unit);
    if (!in)
        fail(1, "cannot read " + unit);
    // Pairs in file order rather than a map, because a key may occur more than once: readUnit adds
    // up ReadWritePaths lines, and the order of SystemCallFilter lines decides their meaning.
    std::vector<std::pair<std::string, std::string>> out;
    bool service = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // Any other section header turns collecting off again, so keys of [Unit] or [Install]
            // are dropped.
            service = line == "[Service]";
            continue;
        }
        // Splits at the first '=' only, so a value may hold more of them: "Environment=A=b" gives
        // the key "Environment" and the value "A=b".
        const auto eq = line.find('=');
        if (service && eq != std::string::npos)
            out.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return out;
}

// The groups of "systemd-analyze syscall-filter": a line "@name" opens a
// group, indented lines list its calls and nested groups.
std::map<std::string, std::vector<std::string>> readGroups(const std::string &file)
{
    std::ifstream in(file);
    if (!in)
        fail(1, "cannot read " + file);
    std::map<std::string, std::vector<std::string>> groups;
    std::string current;
    for (std::string line; std::getline(in, line);) {
        const auto list = words(line);
        if (list.empty())
            continue;
        const bool indented = line[0] == ' ' || line[0] == '\t';
        if (line[0] == '@') {
            current = list[0];
            // Creates the entry even when no calls follow. Without it, expand would take a group
            // that is listed but empty for an unknown one and stop.
            groups[current];
        } else if (!indented) {
            // An unindented line that opens no group closes the current one, so indented text
            // after it is not taken for system calls.
            current.clear();
        } else if (!current.empty() && list[0][0] != '#') {
            // Only the first word of the line is kept, either a call or a nested "@group" that
            // expand resolves later.
            groups[current].push_back(list[0]);
        }
    }
    return groups;
}

// Adds a call name to the set as it is, or walks a "@group" down to its calls. A call reached
// through several groups is stored once. The caller decides whether the set is added to the filter
// or taken away from it.
void expand(const std::map<std::string, std::vector<std::string>> &groups, const std::string &name,
            std::set<std::string> *out, int depth = 0)
{
    if (name[0] != '@') {
        out->insert(name);
        return;
    }
    const auto found = groups.find(name);
    // The depth limit ends groups that contain each other with an error instead of endless
    // recursion. An unknown group also stops the run, since skipping it would test the program
    // under a different filter from the unit's.
    if (found == groups.end() || depth > 8)
        fail(1, "unknown system call group " + name);
    for (const std::string &entry : found->second)
        expand(groups, entry, out, depth + 1);
}

int errnoNamed(const std::string &name)
{
    static const std::map<std::string, int> names = {
        {"EPERM", EPERM}, {"EACCES", EACCES}, {"ENOSYS", ENOSYS}, {"EUCLEAN", EUCLEAN}};
    const auto found = names.find(name);
    // A value that is not in the table is read as a number, so "38" gives 38.
    return found == names.end() ? std::atoi(name.c_str()) : found->second;
}

// The position in the table is the kernel's number for the capability, so entries must stay in the
// kernel's order and new ones go at the end: CAP_CHOWN is 0, CAP_KILL is 5, CAP_CHECKPOINT_RESTORE
// is 40.
int capabilityNamed(const std::string &name)
{
    static const char *const names[] = {"CAP_CHOWN",
                                        "CAP_DAC_OVERRIDE",
                                        "CAP_DAC_READ_SEARCH",
                                        "CAP_FOWNER",
                                        "CAP_FSETID",
                                        "CAP_KILL",
                                        "CAP_SETGID",
                                        "CAP_SETUID",
                                        "CAP_SETPCAP",
                                        "CAP_LINUX_IMMUTABLE",
                                        "CAP_NET_BIND_SERVICE",
                                        "CAP_NET_BROADCAST",
                                        "CAP_NET_ADMIN",
                                        "CAP_NET_RAW",
                                        "CAP_IPC_LOCK",
                                        "CAP_IPC_OWNER",
                                        "CAP_SYS_MODULE",
                                        "CAP_SYS_RAWIO",
                                        "CAP_SYS_CHROOT",
                                        "CAP_SYS_PTRACE",
                                        "CAP_SYS_PACCT",
                                        "CAP_SYS_ADMIN",
                                        "CAP_SYS_BOOT",
                                        "CAP_SYS_NICE",
                                        "CAP_SYS_RESOURCE",
                                        "CAP_SYS_TIME",
                                        "CAP_SYS_TTY_CONFIG",
                                        "CAP_MKNOD",
                                        "CAP_LEASE",
                                        "CAP_AUDIT_WRITE",
                                        "CAP_AUDIT_CONTROL",
                                        "CAP_SETFCAP",
                                        "CAP_MAC_OVERRIDE",
                                        "CAP_MAC_ADMIN",
                                        "CAP_SYSLOG",
                                        "CAP_WAKE_ALARM",
                                        "CAP_BLOCK_SUSPEND",
                                        "CAP_AUDIT_READ",
                                        "CAP_PERFMON",
                                        "CAP_BPF",
                                        "CAP_CHECKPOINT_RESTORE"};
    for (int i = 0; i < int(sizeof names / sizeof *names); ++i) {
        if (name == names[i])
            return i;
    }
    fail(1, "unknown capability " + name);
}

// Knows just the families listed here; another name in a unit stops the run until it is added to
// the table.
int familyNamed(const std::string &name)
{
    static const std::map<std::string, int> names = {{"AF_UNIX", AF_UNIX},
                                                     {"AF_INET", AF_INET},
                                                     {"AF_INET6", AF_INET6},
                                                     {"AF_NETLINK", AF_NETLINK},
                                                     {"AF_PACKET", AF_PACKET}};
    const auto found = names.find(name);
    if (found == names.end())
        fail(1, "unknown address family " + name);
    return found->second;
}

// Tells whether path is folder itself or lies inside it, comparing text only: links and ".." are
// not resolved. The character after the prefix must be a slash, so "/tmpfoo" is not under "/tmp"
// while "/tmp/foo" is. "/" needs its own case because it already ends in the slash.
bool under(const std::string &path, const std::string &folder)
{
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            (folder == "/" || path[folder.size()] == '/'));
}

// Undoes the octal escapes that the kernel writes in mountinfo for white space and backslashes in
// paths: "\040" is read in base 8 as 32, a space. Without this, a mount point with a space in its
// name would not match the real path.
std::string unescape(const std::string &field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            out += char(std::strtol(field.substr(i + 1, 3).c_str(), nullptr, 8));
            // Skips the three digits; the loop's own step passes the backslash.
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Lists the mounts of the namespace the process is in at the time of the call, so setUpMounts
// calls it after making its own mounts.
std::vector<std::string> mountPoints()
{
    std::ifstream in("/proc/self/mountinfo");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        const auto list = words(line);
        // The fifth field is the mount point. The optional fields, whose number varies, come after
        // it, so this index holds for every line.
        if (list.size() > 4)
            out.push_back(unescape(list[4]));
    }
    return out;
}

// Translates the flags a mount has now into mount(2) flags. A bind remount replaces the whole set
// of flags, so one left out would be cleared, or the remount refused where the kernel has locked
// it. Gives 0 when the path cannot be examined.
unsigned long keptFlags(const std::string &path)
{
    struct statvfs fs;
    if (::statvfs(path.c_str(), &fs) != 0)
        return 0;
    unsigned long flags = 0;
    if (fs.f_flag & ST_NOSUID)
        flags |= MS_NOSUID;
    if (fs.f_flag & ST_NODEV)
        flags |= MS_NODEV;
    if (fs.f_flag & ST_NOEXEC)
        flags |= MS_NOEXEC;
    if (fs.f_flag & ST_NOATIME)
        flags |= MS_NOATIME;
    if (fs.f_flag & ST_NODIRATIME)
        flags |= MS_NODIRATIME;
    if (fs.f_flag & ST_RELATIME)
        flags |= MS_RELATIME;
    return flags;
}

void makeDirs(const std::string &path)
{
    // Makes each parent in turn, then the whole path: for "/tmp/a/b" it tries "/tmp", "/tmp/a" and
    // "/tmp/a/b". When no slash is left, pos is npos, substr takes the full path and the loop
    // ends. Results are ignored since a folder may already exist.
    for (size_t pos = 1; pos != std::string::npos;) {
        pos = path.find('/', pos + 1);
        ::mkdir(path.substr(0, pos).c_str(), 0755);
    }
}

// The settings of the unit that this program applies. The defaults stand for a key that is absent
// and so restricts nothing; readUnit fills it once and the set-up steps only read it.
struct Unit
{
    std::vector<std::string> execStart;
    // One entry per SystemCallFilter line, kept in file order for applyFilters. The '~' is already
    // removed from the first name and recorded in the bool.
    std::vector<std::pair<bool, std::vector<std::string>>> filters; // (deny, names)
    // -1 means that no SystemCallErrorNumber was given; a refused call then kills the process
    // instead of returning an error.
    int errorNumber = -1;
    bool nativeOnly = false;
    bool noWriteExecute = false;
    std::set<int> families;
    // Tells a key that is absent (no limit) from one that is present with no names (no family
    // allowed). capabilitiesSet does the same for capabilities.
    bool familiesSet = false;
    std::set<int> capabilities;
    bool capabilitiesSet = false;
    bool strict = false;
    // As written in the unit: paths without ROOT in front, and perhaps with a leading "-".
    // setUpMounts resolves both.
    std::vector<std::string> writable;
    std::string protectHome;
    bool privateTmp = false;
    bool privateNetwork = false;
};

bool yes(const std::string &value)
{
    return value == "yes" || value == "true" || value == "1" || value == "on";
}

Unit readUnit(const std::string &file)
{
    Unit unit;
    for (const auto &[key, value] : serviceSettings(file)) {
        const auto list = words(value);
        if (key == "ExecStart")
            unit.execStart = list;
        else if (key == "SystemCallFilter" && !list.empty()) {
            std::vector<std::string> names = list;
            // The '~' stands once, before the first name, and turns the whole line into a deny
            // line: "~@mount @swap" gives deny and the names "@mount", "@swap".
            const bool deny = names[0][0] == '~';
            if (deny)
                names[0].erase(0, 1);
            unit.filters.emplace_back(deny, names);
        } else if (key == "SystemCallErrorNumber")
            unit.errorNumber = errnoNamed(value);
        else if (key == "SystemCallArchitectures")
            unit.nativeOnly = value == "native";
        else if (key == "MemoryDenyWriteExecute")
            unit.noWriteExecute = yes(value);
        else if (key == "RestrictAddressFamilies") {
            unit.familiesSet = true;
            for (const std::string &name : list)
                unit.families.insert(familyNamed(name));
        } else if (key == "CapabilityBoundingSet") {
            unit.capabilitiesSet = true;
            for (const std::string &name : list)
                unit.capabilities.insert(capabilityNamed(name));
        } else if (key == "ProtectSystem")
            unit.strict = value == "strict";
        else if (key == "ReadWritePaths")
            unit.writable.insert(unit.writable.end(), list.begin(), list.end());
        else if (key == "ProtectHome")
            unit.protectHome = value;
        else if (key == "PrivateTmp")
            unit.privateTmp = yes(value);
        else if (key == "PrivateNetwork")
            unit.privateNetwork = yes(value);
    }
    // Required even when the command line names another program to run.
    if (unit.execStart.empty())
        fail(1, file + " has no ExecStart");
    return unit;
}

// The program sees a copy of /etc of its own, with ROOT's passwd and group
// files. A file mounted over /etc/group would not do: an account added or
// removed on the machine meanwhile (the ssh tests make their users) renames
// a new file over it, which detaches that mount in every namespace.
void putAccountsInPlace(const std::string &root)
{
    // Opened before the mount below covers /etc: the descriptor still leads to the old folder,
    // which can no longer be reached by its path. O_PATH is enough, as it only serves as a
    // starting point under /proc/self/fd.
    const int etcFd = ::open("/etc", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (etcFd < 0)
        fail(kExitNamespace, "cannot open /etc");
    if (::mount("tmpfs", "/etc", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
        fail(kExitNamespace, std::string("cannot mount a private /etc: ") + std::strerror(errno));
    namespace fs = std::filesystem;
    std::error_code error;
    // The system's /etc, below the new mount, through the descriptor.
    for (const fs::directory_entry &entry :
         fs::directory_iterator("/proc/self/fd/" + std::to_string(etcFd) + "/", error)) {
        // Links are copied as links, so relative and absolute ones in /etc still resolve against
        // the new copy.
        fs::copy(entry.path(), "/etc" / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        // An account tool's lock or new file, gone again before its copy.
        if (error == std::errc::no_such_file_or_directory)
            error.clear();
        if (error)
            break;
    }
    ::close(etcFd);
    // Also catches a failure to open the old folder, in which case the loop did not run at all.
    if (error)
        fail(kExitNamespace, "cannot copy /etc: " + error.message());
    for (const std::string file : {"/etc/passwd", "/etc/group"}) {
        // A file that ROOT does not have is passed over, and the copy of the system's own stays.
        if (::access((root + file).c_str(), F_OK) == 0 &&
            !fs::copy_file(root + file, file, fs::copy_options::overwrite_existing, error))
            fail(kExitNamespace, "cannot put " + root + file + " in place");
    }
}

// Builds the program's view of the file system. The order matters: private /tmp first, then the
// accounts, hidden homes and writable folders, and the read-only step last, since it works on the
// mounts made before it and would block the writes to the new /etc.
void setUpMounts(const Unit &unit, const std::string &root, bool accounts)
{
    // Namespaces belong to this process and what it executes, so nothing has to be undone at exit.
    // On failure the function returns before any mount, so there is no private network and no
    // replaced account files either; capabilities and system-call filters are still applied
    // afterwards.
    if (::unshare(CLONE_NEWNS | (unit.privateNetwork ? CLONE_NEWNET : 0)) != 0) {
        std::fprintf(stderr, "unitsandbox: no mount namespace (%s): paths not restricted\n",
                     std::strerror(errno));
        return;
    }
    // A new namespace starts with the propagation settings of the old one. Where / is shared, as
    // systemd makes it, the mounts below would otherwise appear on the machine itself.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        fail(kExitNamespace, std::string("cannot make / private: ") + std::strerror(errno));

    // PrivateTmp: fresh /tmp and /var/tmp; the install root, when it lies
    // there, is put back in its place.
    const int rootFd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        fail(1, "cannot open " + root);
    std::vector<std::string> privateTmps;
    if (unit.privateTmp) {
        for (const std::string tmp : {"/tmp", "/var/tmp"}) {
            if (::mount("tmpfs", tmp.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
                fail(kExitNamespace, "cannot mount a private " + tmp);
            privateTmps.push_back(tmp);
            if (under(root, tmp)) {
                // The fresh tmpfs is empty, so the folder to mount on has to be made again first.
                makeDirs(root);
                const std::string source = "/proc/self/fd/" + std::to_string(rootFd);
                // The descriptor's entry in /proc leads to the covered folder. MS_REC brings along
                // whatever is mounted below it.
                if (::mount(source.c_str(), root.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
                    fail(kExitNamespace, "cannot put back " + root);
            }
        }
    }
    ::close(rootFd);

    if (accounts)
        putAccountsInPlace(root);

    std::vector<std::string> hidden;
    if (unit.protectHome == "yes" || unit.protectHome == "tmpfs") {
        for (const std::string home : {"/home", "/root", "/run/user"}) {
            // A home folder that the machine does not have is skipped, and a mount that fails here
            // does not stop the run.
            if (::access(home.c_str(), F_OK) == 0 &&
                ::mount("tmpfs", home.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_RDONLY,
                        "mode=0755") == 0)
                hidden.push_back(home);
        }
    }

    // Each writable folder becomes a mount of its own before everything is
    // made read-only, as systemd does it; "-" lets a missing one pass.
    std::vector<std::string> writable;
    for (std::string path : unit.writable) {
        const bool optional = path[0] == '-';
        if (optional)
            path.erase(0, 1);
        // The unit names paths as on a real install: with ROOT "/tmp/pkg", "/var/lib/x" becomes
        // "/tmp/pkg/var/lib/x".
        const std::string inRoot = root + path;
        if (::access(inRoot.c_str(), F_OK) != 0) {
            if (optional)
                continue;
            fail(kExitNamespace, "ReadWritePaths " + path + " does not exist (" + inRoot + ")");
        }
        // Binding a folder onto itself changes no content but gives it mount flags of its own,
        // which the read-only step can then leave alone.
        if (::mount(inRoot.c_str(), inRoot.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
            fail(kExitNamespace, "cannot bind " + inRoot);
        writable.push_back(inRoot);
    }
    if (!unit.strict)
        return;
    // A read-only remount affects one mount and not those below it, so each mount point is
    // visited. The list is read now so that it includes the private /etc and the install root put
    // back under /tmp.
    for (const std::string &point : mountPoints()) {
        bool keep = false;
        for (const std::string api : {"/proc", "/sys", "/dev"})
            keep = keep || under(point, api);
        for (const std::string &path : writable)
            keep = keep || under(point, path);
        // A private /tmp stays writable, but the install root inside it must not. With ROOT
        // "/tmp/pkg", "/tmp" is kept by the first test, while "/tmp/pkg" and mounts below it fail
        // the second and become read-only, unless they are in a writable folder.
        for (const std::string &tmp : privateTmps)
            keep = keep || (point == tmp) ||
                   (under(point, tmp) && !under(point, root) && !under(root, point));
        if (keep)
            continue;
        // MS_BIND with MS_REMOUNT changes the flags of this mount alone, not of the file system,
        // which the rest of the machine may be using. Only a failure on / ends the run; other
        // mount points may be covered or out of reach.
        if (::mount(nullptr, point.c_str(), nullptr,
                    MS_REMOUNT | MS_BIND | MS_RDONLY | keptFlags(point), nullptr) != 0 &&
            point == "/")
            fail(kExitNamespace, std::string("cannot make / read-only: ") + std::strerror(errno));
    }
    // A writable folder inside a read-only mount got its read-only flag when
    // it was bound; it is writable again on top.
    for (const std::string &path : writable) {
        ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | keptFlags(path), nullptr);
    }
}

// Limits what the program can hold after execv. Dropping from the bounding set leaves this
// process's current capabilities as they are, so the loop can go on after it has dropped
// CAP_SETPCAP, which the later drops need.
void dropCapabilities(const Unit &unit)
{
    if (!unit.capabilitiesSet)
        return;
    // The running kernel may know more or fewer capabilities than the headers used to build this.
    // If the file cannot be opened, the header's value stays, and numbers the kernel does not know
    // give EINVAL, which is passed over below.
    int last = CAP_LAST_CAP;
    std::ifstream("/proc/sys/kernel/cap_last_cap") >> last;
    for (int cap = 0; cap <= last; ++cap) {
        if (!unit.capabilities.count(cap) && ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 &&
            errno != EINVAL)
            fail(1, "cannot drop capability " + std::to_string(cap));
    }
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface splits the 64 bits over two structures of 32 each.
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) == 0) {
        // For root, execv grants the inheritable set even where the bounding set lacks it, so a
        // capability left here would come back. The permitted and effective sets are written back
        // as read.
        data[0].inheritable = data[1].inheritable = 0;
        ::syscall(SYS_capset, &header, data);
    }
}

// Takes over the filter and frees it once the kernel has its own copy. A null filter is caught
// here too, so the callers that build the smaller filters need not test seccomp_init.
void load(scmp_filter_ctx filter, const char *what)
{
    if (!filter || seccomp_load(filter) != 0)
        fail(1, std::string("cannot load the ") + what + " filter");
    seccomp_release(filter);
}

// Loads up to three separate filters. The kernel runs all of them on each call and the strictest
// answer wins, so a call allowed by the system-call list can still be refused by the other two.
// That list goes last because it may forbid the very calls that load a filter.
void applyFilters(const Unit &unit, const std::string &groupsFile,
                  const std::map<std::string, std::vector<std::string>> &groups)
{
    // Without this the kernel lets only a process with CAP_SYS_ADMIN load a filter.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        fail(1, "cannot set no-new-privileges");
    const int error = unit.errorNumber >= 0 ? unit.errorNumber : -1;
    const uint32_t denied = error >= 0 ? SCMP_ACT_ERRNO(uint32_t(error)) : SCMP_ACT_KILL_PROCESS;

    if (unit.familiesSet) {
        scmp_filter_ctx families = seccomp_init(SCMP_ACT_ALLOW);
        // One rule for each family that is not allowed: with AF_UNIX (1) and AF_INET (2) in the
        // unit, the loop skips 1 and 2 and refuses the rest. The rule after the loop covers
        // numbers from AF_MAX up.
        for (int af = 0; af < AF_MAX; ++af) {
            if (!unit.families.count(af))
                seccomp_rule_add(families, SCMP_ACT_ERRNO(EAFNOSUPPORT), SCMP_SYS(socket), 1,
                                 SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(af)));
        }
        seccomp_rule_add(families, SCMP_ACT_ERRNO(EAFNOSUPPORT), SCMP_SYS(socket), 1,
                         SCMP_A0(SCMP_CMP_GE, AF_MAX));
        load(families, "address family");
    }
    if (unit.noWriteExecute) {
        scmp_filter_ctx wx = seccomp_init(SCMP_ACT_ALLOW);
        const scmp_datum_t both = PROT_WRITE | PROT_EXEC;
        // Refused only when both bits are set: write is 2 and execute is 4, so the mask is 6.
        // Protection 7 gives 6 and is refused; 5, read and execute, gives 4 and passes, so shared
        // libraries still load.
        seccomp_rule_add(wx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(mmap), 1,
                         SCMP_A2(SCMP_CMP_MASKED_EQ, both, both));
        // Here the execute bit alone is enough, as the memory may have been written before; the
        // same goes for pkey_mprotect.
        seccomp_rule_add(wx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(mprotect), 1,
                         SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, PROT_EXEC));
        seccomp_rule_add(wx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(pkey_mprotect), 1,
                         SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, PROT_EXEC));
        seccomp_rule_add(wx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(shmat), 1,
                         SCMP_A2(SCMP_CMP_MASKED_EQ, SHM_EXEC, SHM_EXEC));
        load(wx, "write-or-execute");
    }
    if (unit.filters.empty())
        return;
    if (groupsFile == "-") {
        std::fprintf(stderr, "unitsandbox: no system call groups: SystemCallFilter not applied\n");
        return;
    }
    // The first line decides: an allow-list starts from @default (systemd
    // adds it), a deny-list from everything; later lines add or take away.
    const bool allowList = !unit.filters.front().first;
    std::set<std::string> listed;
    if (allowList)
        expand(groups, "@default", &listed);
    // A line of the same kind as the first adds its calls, one of the other kind removes them.
    // After "@system-service", a line "~@resources" erases the calls of @resources; in a
    // deny-list, a line without '~' takes calls out of the denied set.
    for (const auto &[deny, names] : unit.filters) {
        std::set<std::string> calls;
        for (const std::string &name : names)
            expand(groups, name, &calls);
        for (const std::string &call : calls) {
            if (deny == !allowList)
                listed.insert(call);
            else
                listed.erase(call);
        }
    }
    // A debugging aid: with this variable set, to whatever value, the final list goes to standard
    // error, sorted since it comes from a set.
    if (std::getenv("UNITSANDBOX_LIST")) {
        for (const std::string &call : listed)
            std::fprintf(stderr, "%s\n", call.c_str());
    }
    // The default action is the opposite of the rules added below: an allow-list refuses what is
    // not listed, a deny-list lets it through.
    scmp_filter_ctx calls = seccomp_init(allowList ? denied : SCMP_ACT_ALLOW);
    if (!calls)
        fail(1, "seccomp_init failed");
    if (!unit.nativeOnly)
        seccomp_arch_add(calls, SCMP_ARCH_X86);
    for (const std::string &call : listed) {
        const int number = seccomp_syscall_resolve_name(call.c_str());
        // Names that this libseccomp does not know are skipped. The test is for the one error
        // value and not for any negative number, because the library gives negative numbers to
        // calls that this architecture lacks.
        if (number != __NR_SCMP_ERROR)
            seccomp_rule_add(calls, allowList ? SCMP_ACT_ALLOW : denied, number, 0);
    }
    load(calls, "system call");
}

} // namespace

int main(int argc, char **argv)
{
    int at = 1;
    bool accounts = false;
    if (at < argc && std::strcmp(argv[at], "--accounts") == 0) {
        accounts = true;
        ++at;
    }
    if (argc - at < 3)
        fail(64, "usage: unitsandbox [--accounts] UNIT-FILE ROOT GROUPS-FILE [PROGRAM ARGS...]");
    const Unit unit = readUnit(argv[at]);
    const std::string root = argv[at + 1];
    const std::string groupsFile = argv[at + 2];
    std::vector<std::string> command;
    for (int i = at + 3; i < argc; ++i)
        command.push_back(argv[i]);
    if (command.empty()) {
        command = unit.execStart;
        // Only the unit's own program gets ROOT in front; one given on the command line is run
        // from the path as typed, and execv does not search PATH.
        command[0] = root + command[0];
    }

    // Read first: the private /tmp may hide it.
    std::map<std::string, std::vector<std::string>> groups;
    if (groupsFile != "-")
        groups = readGroups(groupsFile);
    // The order is fixed: mounting needs privileges that may be gone after the later steps, and
    // the system-call filter, once loaded, may refuse what the first two steps call.
    setUpMounts(unit, root, accounts);
    dropCapabilities(unit);
    applyFilters(unit, groupsFile, groups);
    std::vector<char *> args;
    // The pointers lead into the strings of command, which must stay unchanged until execv.
    for (std::string &word : command)
        args.push_back(word.data());
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    // Reached only when execv failed, since on success it does not return. 127 is the shell's
    // status for a command that was not found.
    fail(127, std::string("cannot run ") + args[0] + ": " + std::strerror(errno));
}
