#pragma once

#include <QList>
#include <QMutex>
#include <QString>

// The programs the agent runs, recorded in a file of its data root while they
// run, so that a later start can end those an agent that was killed left
// behind. A process is named by its pid, its start time (clock ticks since
// boot) and its program, and the boot it ran in: a pid taken over since by
// an unrelated process never matches all of these, so only the agent's own
// helpers are ever ended.
class HelperRunFile
{
public:
    struct Identity
    {
        qint64 pid = 0;
        quint64 startTicks = 0;
        QString program; // the executable's resolved path
    };

    enum class Start
    {
        // No earlier agent runs on this data root; its helpers have been ended.
        Alone,
        // The agent that wrote the file still runs: nothing was touched, and
        // this agent records nothing in its file.
        Shared
    };

    // The file of this data root (in the socket and pipe directory).
    static HelperRunFile &instance();
    explicit HelperRunFile(QString path);

    // At start: ends every recorded helper that still runs, unless the
    // recording agent still runs, and from then on records this agent and
    // its helpers. Before, add and remove record nothing.
    Start takeOver();

    // Records a started child; a child that cannot be identified (gone
    // already) is not recorded.
    void add(qint64 pid);
    void remove(qint64 pid);

    // A live process (not a zombie) as /proc shows it; false when there is none
    // or it cannot be read.
    static bool identify(qint64 pid, Identity *identity);
    static QString bootId();

private:
    struct Recorded
    {
        QString boot;
        bool hasAgent = false;
        Identity agent;
        QList<Identity> helpers;
    };

    // The recorded agent and helpers, from a regular file of the agent's own
    // user that no one else may write; any other file is set aside, and
    // nothing is read from it.
    Recorded read() const;
    static bool isOwnFile(uint owner, uint mode);
    void setAside(const QString &why) const;
    void write();
    static bool same(const Identity &a, const Identity &b);
    static void end(const Identity &helper);

    QString m_path;
    QMutex m_lock;
    bool m_recording = false;
    QString m_boot;
    Identity m_agent;
    QList<Identity> m_helpers;
};
