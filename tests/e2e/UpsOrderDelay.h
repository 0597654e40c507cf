#pragma once

#include <QRegularExpression>
#include <QString>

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
