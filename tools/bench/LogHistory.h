#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A generated history in the agent's own day-file format: one data-log
// record a minute and four events an hour, for the days before now, written
// into a data root before the agent starts. Also the reference the search
// figures are compared with: a plain parse of the same files.
class LogHistory
{
public:
    static constexpr int EVENTS_PER_HOUR = 4;

    // What the data-log records look like besides their values.
    struct Shape
    {
        QString upsId = QStringLiteral("BENCH-UPS-0001");
        // Records this many minutes apart (events stay four an hour).
        int minutesApart = 1;
        // The history ends this many days before today (0: up to a minute
        // ago), for a test that leaves the agent's own day file alone.
        int daysBeforeToday = 0;
        // The event ids the events cycle through; empty for the benchmark's.
        QList<int> eventIds;
    };

    // root: the data root; days: how many days back from today.
    LogHistory(const QString &root, int days);
    LogHistory(const QString &root, int days, const Shape &shape);

    // Writes the day files; false when one could not be written.
    bool write() const;

    // The first instant of the history and the instant after its last record.
    QDateTime first() const { return m_first; }
    QDateTime end() const { return m_end; }

    // The day files of the data log or the event log that hold the days from
    // `from` up to now, as the agent left them.
    QStringList dataFiles(const QDateTime &from) const;
    QStringList eventFiles(const QDateTime &from) const;

    struct Parse
    {
        bool ok = false;
        double seconds = 0;
        long long records = 0;
        QString program; // what parsed
    };
    // Reads and parses every record of the files from `from` on in Python:
    // the time into an instant and every field into its type.
    static Parse plainParse(const QStringList &files, const QDateTime &from, bool dataLog);

private:
    QStringList dayFiles(const QString &directory, const QString &prefix,
                         const QDateTime &from) const;

    QString m_root;
    Shape m_shape;
    QDateTime m_first;
    QDateTime m_end;
};
