#pragma once

#include "EscapeSequence.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdio>

// A history of the agent's logs written straight into its day files, as the
// agent itself writes them: one file a day, named after the day (MMdd), one
// record a line with its local time to the millisecond.
namespace LogHistoryFiles {

inline QString stamp(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString("yyyy-MM-dd hh:mm:ss.zzz");
}

inline QString dataDir(const QString &root)
{
    return root + "/var/lib/KAVEX/VYX/1.0/DATA";
}

inline QString logDir(const QString &root)
{
    return root + "/var/lib/KAVEX/VYX/1.0/LOG";
}

// The nine measured values of the n-th data record, within the stored range.
inline qlonglong dataValue(int n, int v)
{
    return (qlonglong(n) * (v + 3)) % 4001 - 900;
}

// What writeDays wrote.
struct Written
{
    qint64 dataRecords = 0;
    qint64 events = 0;
    qint64 firstData = 0; // ms since the epoch
    qint64 lastData = 0;
};

// Writes the data log's day files (one record every intervalMs with the UPS
// id) and the event log's (one event of ids, in turn, with every
// eventEvery-th data record) for the days from first to last.
inline bool writeDays(const QString &root, const QDate &first, const QDate &last,
                      const QByteArray &upsId, const QList<int> &ids, Written *written,
                      qint64 intervalMs = 60000, int eventEvery = 15)
{
    if (!QDir().mkpath(dataDir(root)) || !QDir().mkpath(logDir(root)))
        return false;
    qint64 n = 0;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        QByteArray data;
        QByteArray events;
        const qint64 begin = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
        const qint64 end = QDateTime(day.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
        // A day without a clock change reads its times off the day's start.
        const bool plain = end - begin == 24 * 3600000LL;
        const QByteArray date = day.toString("yyyy-MM-dd ").toLatin1();
        for (qint64 t = begin; t < end; t += intervalMs, ++n) {
            QByteArray time;
            if (plain) {
                const qint64 in = t - begin;
                char clock[16];
                std::snprintf(clock, sizeof clock, "%02d:%02d:%02d.%03d", int(in / 3600000),
                              int(in / 60000 % 60), int(in / 1000 % 60), int(in % 1000));
                time = date + QByteArray(clock);
            } else if (stamp(t) == stamp(t + 3600000) || stamp(t) == stamp(t - 3600000)) {
                // The repeated hour of an autumn change has no record: its
                // local times would name two instants.
                continue;
            } else {
                time = stamp(t).toLatin1();
            }
            data += time + ",\"" + upsId + "\"";
            for (int v = 0; v < 9; ++v)
                data += "," + QByteArray::number(dataValue(int(n), v));
            data += '\n';
            if (written->dataRecords++ == 0)
                written->firstData = t;
            written->lastData = t;
            if (n % eventEvery == 0) {
                const int id = ids[int((n / eventEvery) % ids.size())];
                events += time.left(time.size() - 4) + ".234," + QByteArray::number(id) + "," +
                          QByteArray::fromStdString(
                              EscapeSequence::encode("history event " + std::to_string(n))) +
                          '\n';
                ++written->events;
            }
        }
        const QString name = day.toString("MMdd") + ".txt";
        QFile dataFile(dataDir(root) + "/datalog" + name);
        QFile eventFile(logDir(root) + "/eventlog" + name);
        if (!dataFile.open(QIODevice::WriteOnly) || dataFile.write(data) != data.size() ||
            !eventFile.open(QIODevice::WriteOnly) || eventFile.write(events) != events.size())
            return false;
    }
    return true;
}

// Copies the day files of a history written under from into root, as
// writeDays writes them: not synced to the disk (QFile::copy syncs each
// copy, and on a busy disk each sync waits its turn behind other writers').
inline bool copyDays(const QString &from, const QString &root)
{
    const QList<QPair<QString, QString>> folders = {{dataDir(from), dataDir(root)},
                                                    {logDir(from), logDir(root)}};
    for (const auto &folder : folders) {
        if (!QDir().mkpath(folder.second))
            return false;
        for (const QString &name : QDir(folder.first).entryList(QDir::Files)) {
            QFile source(folder.first + "/" + name);
            QFile copy(folder.second + "/" + name);
            if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::NewOnly))
                return false;
            const QByteArray content = source.readAll();
            if (copy.write(content) != content.size() || !copy.flush())
                return false;
        }
    }
    return true;
}

} // namespace LogHistoryFiles
