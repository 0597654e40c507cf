/*
 * Keeps a small text file that names the running agent and its child processes, and kills the
 * children a previous agent left behind. A start goes through takeOver, which reads the old list,
 * checks by identity whether its agent still lives, and only then switches recording on; add and
 * remove afterwards change the list in memory and rewrite the file from it. Identities come from
 * /proc, and the same comparison serves finding the other agent, choosing what to kill and waiting
 * for its end. These three methods hold m_lock throughout, while read and write take no lock
 * themselves.
 */
#include "HelperRunFile.h"

#include "LocalIpcNames.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char kFileName[] = "Sentrel.helpers";
// How long a start waits for an ended helper to be gone.
constexpr int END_WAIT_MS = 2000;

QString line(const char *kind, const HelperRunFile::Identity &who)
{
    return QStringLiteral("%1 %2 %3 %4\n")
        .arg(QLatin1String(kind))
        .arg(who.pid)
        .arg(who.startTicks)
        .arg(who.program);
}

// "kind pid ticks program", the program taking the rest of the line.
bool parse(const QString &text, QString *kind, HelperRunFile::Identity *who)
{
    // The line "helper 812 55301 /opt/my tools/zip" splits into five fields; joining those from
    // the fourth on with blanks restores the path.
    const QStringList fields = text.split(QLatin1Char(' '));
    if (fields.size() < 4)
        return false;
    bool pidOk = false;
    bool ticksOk = false;
    who->pid = fields.at(1).toLongLong(&pidOk);
    who->startTicks = fields.at(2).toULongLong(&ticksOk);
    who->program = fields.mid(3).join(QLatin1Char(' '));
    *kind = fields.at(0);
    // Pid 1 is init, and kill() takes 0 and negative numbers as process groups or every process,
    // so none of these may come out of the file.
    return pidOk && ticksOk && who->pid > 1 && !who->program.isEmpty();
}
} // namespace

HelperRunFile &HelperRunFile::instance()
{
    static HelperRunFile file(MAC_TEMPORARY() + QLatin1String(kFileName));
    return file;
}

HelperRunFile::HelperRunFile(QString path) : m_path(std::move(path)) {}

QString HelperRunFile::bootId()
{
    // The kernel draws a new id at each boot. An empty result makes takeOver treat the list as one
    // of another boot, so nothing is killed on its word.
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll().trimmed());
}

bool HelperRunFile::identify(qint64 pid, Identity *identity)
{
    if (pid <= 0)
        return false;
    const QString base = QStringLiteral("/proc/%1/").arg(pid);
    QFile stat(base + QStringLiteral("stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // The command name in parentheses may hold blanks and parentheses itself;
    // the state is the first field after it, the start time the 20th.
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    if (close < 0)
        return false;
    // Skipping the parenthesis and the blank after it puts the state at index 0, so the start
    // time, field 22 of the whole line, is at index 19.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // A zombie or dead process counts as absent; this lets the wait in end() stop before init has
    // reaped the helper.
    if (fields.size() < 20 || fields.at(0) == "Z" || fields.at(0) == "X")
        return false;
    bool ok = false;
    identity->startTicks = fields.at(19).toULongLong(&ok);
    identity->pid = pid;
    // An unreadable exe link gives an empty target and fails the call. A newline in the path would
    // break the record, which is one line per process.
    identity->program = QFileInfo(base + QStringLiteral("exe")).symLinkTarget();
    return ok && !identity->program.isEmpty() && !identity->program.contains(QLatin1Char('\n'));
}

bool HelperRunFile::same(const Identity &a, const Identity &b)
{
    return a.pid == b.pid && a.startTicks == b.startTicks && a.program == b.program;
}

HelperRunFile::Recorded HelperRunFile::read() const
{
    Recorded recorded;
    // Anyone may read what names a process; only a file the agent itself
    // wrote may name what it ends.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is the ordinary first start and needs no warning. A symbolic link fails
        // here because of O_NOFOLLOW and is set aside.
        if (errno != ENOENT)
            setAside(QStringLiteral("it cannot be opened as a file"));
        return recorded;
    }
    struct stat st
    {
    };
    QFile file;
    // The check is made on the open descriptor, not on the path, so it holds for the very file
    // that is read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !isOwnFile(st.st_uid, st.st_mode)) {
        ::close(fd);
        setAside(QStringLiteral("it is not the agent's own (owner uid %1, mode %2)")
                     .arg(uint(st.st_uid))
                     .arg(uint(st.st_mode & 07777), 4, 8, QLatin1Char('0')));
        return recorded;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return recorded;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &text : lines) {
        if (text.startsWith(QLatin1String("boot "))) {
            recorded.boot = text.mid(5);
            continue;
        }
        QString kind;
        Identity who;
        // The empty piece after the last newline is dropped here too, along with malformed lines.
        if (!parse(text, &kind, &who))
            continue;
        if (kind == QLatin1String("agent")) {
            recorded.hasAgent = true;
            recorded.agent = who;
        } else if (kind == QLatin1String("helper")) {
            recorded.helpers << who;
        }
    }
    return recorded;
}

bool HelperRunFile::isOwnFile(uint owner, uint mode)
{
    // Mode 0644 passes; 0664 fails because the group may write.
    return S_ISREG(mode) && owner == ::geteuid() && (mode & (S_IWGRP | S_IWOTH)) == 0;
}

void HelperRunFile::setAside(const QString &why) const
{
    const QString aside = m_path + QStringLiteral(".foreign");
    // A rename acts on the name itself, so a symbolic link is moved and its target stays
    // untouched.
    const bool moved = std::rename(QFile::encodeName(m_path).constData(),
                                   QFile::encodeName(aside).constData()) == 0;
    qWarning().noquote() << "Helper list" << m_path << "ignored:" << why
                         << (moved ? QStringLiteral("; set aside as ") + aside
                                   : QStringLiteral("; it could not be set aside"));
}

void HelperRunFile::end(const Identity &helper)
{
    qWarning().noquote() << "Ending" << helper.program << "(pid" << helper.pid
                         << ") left running by an earlier agent";
    ::kill(pid_t(helper.pid), SIGKILL);
    // It is not this agent's child: init reaps it, and until then it shows
    // as a zombie, which is gone as far as its files are concerned.
    Identity now;
    const QDeadlineTimer deadline(END_WAIT_MS);
    // Comparing the whole identity also ends the wait when the pid has already gone to a new
    // process.
    while (identify(helper.pid, &now) && same(now, helper) && !deadline.hasExpired())
        QThread::msleep(10);
}

HelperRunFile::Start HelperRunFile::takeOver()
{
    QMutexLocker locker(&m_lock);
    const QString boot = bootId();
    const Recorded recorded = read();
    // Without the empty check, an unreadable boot id would equal the empty one of a file that has
    // no boot line.
    const bool sameBoot = !boot.isEmpty() && recorded.boot == boot;
    Identity self;
    if (!identify(::getpid(), &self))
        self = Identity{::getpid(), 0, QString()};
    Identity live;
    // A record with this process's own pid cannot be another running agent. The early return
    // leaves m_recording false, so add and remove never overwrite the other agent's list.
    if (sameBoot && recorded.hasAgent && recorded.agent.pid != self.pid &&
        identify(recorded.agent.pid, &live) && same(live, recorded.agent)) {
        qWarning().noquote() << "Another agent (pid" << recorded.agent.pid
                             << ") runs on this data root; its helpers and work are left alone";
        return Start::Shared;
    }
    // After a reboot the recorded pids and ticks describe nothing that still runs, so the helpers
    // are just forgotten.
    if (sameBoot) {
        for (const Identity &helper : recorded.helpers) {
            // Each helper is looked up again right before the kill, as its pid may have been
            // reused.
            if (identify(helper.pid, &live) && same(live, helper))
                end(helper);
        }
    }
    m_boot = boot;
    m_agent = self;
    m_helpers.clear();
    m_recording = true;
    write();
    return Start::Alone;
}

void HelperRunFile::add(qint64 pid)
{
    QMutexLocker locker(&m_lock);
    if (!m_recording)
        return;
    Identity helper;
    if (!identify(pid, &helper))
        return;
    m_helpers << helper;
    write();
}

void HelperRunFile::remove(qint64 pid)
{
    QMutexLocker locker(&m_lock);
    if (!m_recording)
        return;
    const int before = m_helpers.size();
    // Going backwards keeps the indexes still to be visited valid after a removal.
    for (int i = m_helpers.size() - 1; i >= 0; --i) {
        if (m_helpers.at(i).pid == pid)
            m_helpers.removeAt(i);
    }
    if (m_helpers.size() != before)
        write();
}

void HelperRunFile::write()
{
    QString text = QStringLiteral("boot ") + m_boot + QLatin1Char('\n') + line("agent", m_agent);
    for (const Identity &helper : qAsConst(m_helpers))
        text += line("helper", helper);
    // Written beside and renamed, so a kill leaves the whole old or new list.
    const QString next = m_path + QStringLiteral(".new");
    QFile file(next);
    const QByteArray bytes = text.toUtf8();
    // The flush brings write errors out before the rename; on a failure the previous list stays in
    // place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        qWarning().noquote() << "Helper list" << m_path << "not written:" << file.errorString();
        return;
    }
    file.close();
    if (std::rename(QFile::encodeName(next).constData(), QFile::encodeName(m_path).constData()) !=
        0)
        qWarning().noquote() << "Helper list" << m_path << "not renamed into place";
}
