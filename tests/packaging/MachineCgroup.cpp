/*
 * Finds the calling process's own control groups from /proc, makes a tagged subgroup in each, and
 * later removes them. The parent calls create() before the fork, so that enter() in the child only
 * has to open, write and close the paths prepared there. remove() works from the same lists, while
 * removeStale() looks the groups up afresh and finds leftovers by name.
 */
#include "MachineCgroup.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {
QList<QByteArray> lines(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
}
} // namespace

QStringList MachineCgroup::ownGroups()
{
    // The mount points of the unified hierarchy and of systemd's named one.
    QString unified;
    QString named;
    for (const QByteArray &line : lines(QStringLiteral("/proc/self/mountinfo"))) {
        const QList<QByteArray> halves = line.split(' ');
        const int dash = halves.indexOf("-");
        // Optional fields make the dash's position vary, so type and options are counted from it;
        // the empty piece after the last newline has no dash and is skipped.
        if (dash < 5 || dash + 3 >= halves.size())
            continue;
        const QByteArray type = halves.at(dash + 1);
        if (type == "cgroup2")
            unified = QString::fromLocal8Bit(halves.at(4));
        else if (type == "cgroup" && halves.at(dash + 3).split(',').contains("name=systemd"))
            named = QString::fromLocal8Bit(halves.at(4));
    }
    QStringList groups;
    for (const QByteArray &line : lines(QStringLiteral("/proc/self/cgroup"))) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3)
            continue;
        // Cut from the whole line, so a colon within the path survives: "0::/a:b" is cut at 1 + 0
        // + 2 = 3 and gives "/a:b".
        const QString path =
            QString::fromLocal8Bit(line.mid(fields.at(0).size() + fields.at(1).size() + 2));
        if (fields.at(0) == "0" && fields.at(1).isEmpty() && !unified.isEmpty())
            groups << unified + path;
        else if (fields.at(1) == "name=systemd" && !named.isEmpty())
            groups << named + path;
    }
    return groups;
}

bool MachineCgroup::create(const QString &tag)
{
    m_groups.clear();
    m_procsFiles.clear();
    for (const QString &own : ownGroups()) {
        // A process in the root group has the path "/", which would otherwise leave a double slash
        // before the tag.
        const QString group = QDir::cleanPath(own + QLatin1Char('/') + tag);
        if (!QDir().mkpath(group)) {
            // Groups already made stay listed, so remove() still takes them away.
            m_why = QStringLiteral("the control group %1 could not be made").arg(group);
            return false;
        }
        m_groups << group;
        m_procsFiles << QFile::encodeName(group + QStringLiteral("/cgroup.procs"));
    }
    if (m_groups.isEmpty()) {
        m_why = QStringLiteral("no control group hierarchy of systemd's is mounted");
        return false;
    }
    return true;
}

void MachineCgroup::enter() const
{
    // "0" is the writing process.
    for (const QByteArray &procs : m_procsFiles) {
        const int fd = ::open(procs.constData(), O_WRONLY | O_CLOEXEC);
        // A group that cannot be opened is passed over silently; the process then stays where it
        // was in that hierarchy.
        if (fd < 0)
            continue;
        (void)!::write(fd, "0\n", 2);
        ::close(fd);
    }
}

void MachineCgroup::removeTree(const QString &path)
{
    for (const QFileInfo &child : QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        removeTree(child.filePath());
    // A group goes with rmdir only, once it holds no process and no group.
    QDir().rmdir(path);
}

void MachineCgroup::remove()
{
    for (const QString &group : qAsConst(m_groups))
        removeTree(group);
    m_groups.clear();
    m_procsFiles.clear();
}

void MachineCgroup::removeStale(const QString &prefix)
{
    for (const QString &own : ownGroups()) {
        for (const QFileInfo &left : QDir(own).entryInfoList({prefix + QLatin1Char('*')},
                                                             QDir::Dirs | QDir::NoDotAndDotDot)) {
            // With the prefix "vyxb", "vyxb123" gives "123"; a bare "vyxb" gives an empty pid, and
            // as /proc/ itself exists, that group is kept.
            const QString pid = left.fileName().mid(prefix.size());
            if (!QFileInfo::exists(QStringLiteral("/proc/") + pid))
                removeTree(left.filePath());
        }
    }
}
