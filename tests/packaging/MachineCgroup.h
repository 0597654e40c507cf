#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A control group of one booted machine's own. systemd-nspawn with
// --keep-unit puts its machine into "payload" below its own group (and
// itself into "supervisor"): two machines started from one group would share
// those, and each machine's systemd would manage and end the other's units.
// A group of the tag's name below the test's own, in each hierarchy systemd
// tracks processes in, keeps each machine to itself.
class MachineCgroup
{
public:
    // Makes the groups; false, with why(), when a hierarchy's could not be made.
    bool create(const QString &tag);
    // In the forked child before exec: moves the calling process into the
    // groups. Async-signal-safe.
    void enter() const;
    // Removes the groups once their machine has ended (nothing is left in
    // them then); a group a machine still uses stays.
    void remove();
    // Groups of earlier runs (named prefix<pid>) whose test is gone.
    static void removeStale(const QString &prefix);
    QString why() const { return m_why; }

private:
    // Where the test's own group of each hierarchy is.
    static QStringList ownGroups();
    static void removeTree(const QString &path);

    QStringList m_groups;
    QList<QByteArray> m_procsFiles;
    QString m_why;
};
