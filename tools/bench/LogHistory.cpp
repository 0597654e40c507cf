/*
 * Makes up a minute-by-minute log history as day files, finds those files again, and times a
 * Python parse of them. The constructor fixes the range, from the first midnight up to but not
 * including the end, and write() walks it day by day. The lookups build the same month-and-day
 * file names, and their lists are what plainParse() takes. The line layout is shared between
 * write() and the Python text, so the two have to change together.
 */
#include "LogHistory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace {
const char *const kDataDir = "/var/lib/KAVEX/VYX/1.0/DATA/";
const char *const kLogDir = "/var/lib/KAVEX/VYX/1.0/LOG/";

// The event ids the history cycles through, all of them known to the agent.
const QList<int> kEventIds = {1001, 1002, 2001, 1003, 1004, 2002};

// Python: every line split into its fields, the time into an instant, the
// numbers into integers; lines outside the range are left out as the agent
// leaves them out.
const char *const kParser = R"(
import sys, datetime
data = sys.argv[1] == "data"
start = float(sys.argv[2])
count = 0
for path in sys.argv[3:]:
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if not line.endswith("\n"):
                continue
            stamp, rest = line[:23], line[24:-1]
            when = datetime.datetime.strptime(stamp, "%Y-%m-%d %H:%M:%S.%f").timestamp()
            if when < start:
                continue
            if data:
                upsid, *values = rest.split(",")
                values = [int(v) for v in values]
            else:
                eventid, text = rest.split(",", 1)
                eventid = int(eventid)
                text = text[1:-1]
            count += 1
print(count)
)";

// Gives 23 characters, 10 for the date, a space and 12 for the time, in local time without a zone.
// The parser cuts each line at that width and skips the comma after it.
QString stamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}
} // namespace

LogHistory::LogHistory(const QString &root, int days) : LogHistory(root, days, Shape()) {}

// The end is exclusive: at 10:30:45 it becomes 10:29:00, so the last data minute is 10:28. With
// daysBeforeToday 1 it is today's midnight, and yesterday is the last day written.
LogHistory::LogHistory(const QString &root, int days, const Shape &shape)
    : m_root(root), m_shape(shape)
{
    // write() takes a remainder by the size of this list, so it must not stay empty.
    if (m_shape.eventIds.isEmpty())
        m_shape.eventIds = kEventIds;
    const QDateTime now = QDateTime::currentDateTime();
    // Today counts as one of the days: 1 starts at today's midnight, 105 starts 104 days back.
    m_first = QDateTime(now.date().addDays(-(days - 1)), QTime(0, 0));
    // Whole minutes up to a minute ago: the agent's own records come after.
    m_end = shape.daysBeforeToday > 0
                ? QDateTime(now.date().addDays(1 - shape.daysBeforeToday), QTime(0, 0))
                : QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() / 60 * 60 - 60);
}

// Appends to the day files, so a second call on the same root doubles the records. It stops at the
// first file that fails and leaves the earlier days written.
bool LogHistory::write() const
{
    QDir().mkpath(m_root + kDataDir);
    QDir().mkpath(m_root + kLogDir);
    // Runs on across midnight, so the value pattern, the record spacing and the cycle of event ids
    // do not restart with each day.
    int minute = 0;
    for (QDate day = m_first.date(); QDateTime(day, QTime(0, 0)) < m_end; day = day.addDays(1)) {
        QByteArray data;
        QByteArray events;
        const QDateTime dayStart(day, QTime(0, 0));
        const QDateTime dayEnd(day.addDays(1), QTime(0, 0));
        // Instants a minute apart in local time: a summer-time day has 23 or
        // 25 hours of them.
        for (QDateTime t = dayStart; t < dayEnd && t < m_end; t = t.addSecs(60), ++minute) {
            // The values repeat every 600 minutes. Minute 605 gives wave 5, and after the id the
            // fields 1005, 1001, 502, 500, 5, 255, 3595, 270 and 95.
            const int wave = minute % 600;
            // minutesApart has to be at least 1, being a divisor here; 5 keeps minutes 0, 5, 10
            // and so on.
            if (minute % m_shape.minutesApart == 0)
                data += stamp(t).toLatin1() + ",\"" + m_shape.upsId.toLatin1() + "\"," +
                        QByteArray::number(1000 + wave % 40) + "," + QByteArray::number(1001) +
                        "," + QByteArray::number(500 + wave % 3) + ",500," +
                        QByteArray::number(wave % 100) + "," + QByteArray::number(250 + wave % 20) +
                        "," + QByteArray::number(3600 - wave) + ",270," +
                        QByteArray::number(100 - wave % 7) + "\n";
            if (t.time().minute() % (60 / EVENTS_PER_HOUR) == 0) {
                // Counts quarter hours, so each event takes the next id: minute 45 takes index 3,
                // and minute 90 is back at index 0 of a list of six. The 15 matches four events an
                // hour and has to follow EVENTS_PER_HOUR.
                const int id = m_shape.eventIds.at((minute / 15) % m_shape.eventIds.size());
                events += stamp(t.addSecs(7)).toLatin1() + "," + QByteArray::number(id) +
                          ",\"[bench event " + QByteArray::number(minute) + "]\"\n";
            }
        }
        // The name holds no year, so only a history of up to 365 days is sure to give every day a
        // file of its own.
        const QString name = day.toString(QStringLiteral("MMdd")) + QStringLiteral(".txt");
        QFile dataFile(m_root + kDataDir + "datalog" + name);
        QFile eventFile(m_root + kLogDir + "eventlog" + name);
        if (!dataFile.open(QIODevice::WriteOnly | QIODevice::Append) ||
            dataFile.write(data) != data.size() ||
            !eventFile.open(QIODevice::WriteOnly | QIODevice::Append) ||
            eventFile.write(events) != events.size())
            return false;
    }
    return true;
}

// Lists the files oldest first and runs to today, not to m_end. Days without a file are skipped.
QStringList LogHistory::dayFiles(const QString &directory, const QString &prefix,
                                 const QDateTime &from) const
{
    QStringList files;
    for (QDate day = from.date(); day <= QDate::currentDate(); day = day.addDays(1)) {
        const QString path = directory + prefix + day.toString(QStringLiteral("MMdd")) + ".txt";
        if (QFile::exists(path))
            files << path;
    }
    return files;
}

QStringList LogHistory::dataFiles(const QDateTime &from) const
{
    return dayFiles(m_root + kDataDir, QStringLiteral("datalog"), from);
}

QStringList LogHistory::eventFiles(const QDateTime &from) const
{
    return dayFiles(m_root + kLogDir, QStringLiteral("eventlog"), from);
}

LogHistory::Parse LogHistory::plainParse(const QStringList &files, const QDateTime &from,
                                         bool dataLog)
{
    Parse parse;
    parse.program = QStringLiteral("python3");
    QProcess python;
    // After -c, Python sees the kind of log as sys.argv[1], the start in whole seconds as
    // sys.argv[2] and the files from sys.argv[3] on.
    QStringList arguments{QStringLiteral("-c"), QString::fromLatin1(kParser),
                          dataLog ? QStringLiteral("data") : QStringLiteral("event"),
                          QString::number(from.toSecsSinceEpoch())};
    QElapsedTimer timer;
    timer.start();
    python.start(parse.program, arguments + files);
    // A Python that cannot start, fails or takes over ten minutes returns here with ok still
    // false. The time measured includes the interpreter's own start.
    if (!python.waitForFinished(600000) || python.exitCode() != 0)
        return parse;
    parse.seconds = timer.nsecsElapsed() / 1e9;
    parse.records = python.readAllStandardOutput().trimmed().toLongLong(&parse.ok);
    return parse;
}
