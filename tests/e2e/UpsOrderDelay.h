#pragma once

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

// The delay in seconds of a stop order as the UPS simulator reports it
// ("ORDER S02", "ORDER Sf.4", "ORDER Scr02", "ORDER S02R00028"): tenths of a
// minute or whole minutes of 60 s; -1 for a line that is no stop order.
inline int upsOrderDelaySeconds(const QString &line)
{
    static const QRegularExpression order("^ORDER S(?:f|cr)?(?:\\.(\\d)|(\\d\\d))(?:R\\d{5})?$");
    const QRegularExpressionMatch match = order.match(line);
    if (!match.hasMatch())
        return -1;
    return match.captured(1).isEmpty() ? match.captured(2).toInt() * 60
                                       : match.captured(1).toInt() * 6;
}

// The stops that the UPS's stop orders ask for, as the simulator stamped
// them (--times): each order's receipt plus its delay, in ms after from.
// The simulator carries out each kind of order at its delay (its own test
// and the rows that wait for the output show it), so the orders received by
// the OS shutdown's call decide when the output goes off.
struct OrderedStops
{
    int orders = 0;
    qint64 earliestMs = 0; // the soonest any order would stop the output
    qint64 lastMs = 0;     // the stop of the order in force
    QString last;          // that order's line
};

inline OrderedStops orderedStopsAfter(const QStringList &lines, const QList<QDateTime> &times,
                                      const QDateTime &from)
{
    OrderedStops stops;
    for (int i = 0; i < lines.size() && i < times.size(); ++i) {
        const int delay = upsOrderDelaySeconds(lines[i]);
        if (delay < 0)
            continue;
        const qint64 stop = from.msecsTo(times[i]) + delay * 1000LL;
        stops.earliestMs = stops.orders == 0 ? stop : std::min(stops.earliestMs, stop);
        stops.lastMs = stop;
        stops.last = lines[i];
        ++stops.orders;
    }
    return stops;
}
