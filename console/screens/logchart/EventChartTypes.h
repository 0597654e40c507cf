#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The six power-event types of the event charts. The graph actions store
// their counts under the translated names and the chart windows find them by
// the same names, so all of them translate in this one context.
namespace EventChartTypes {

struct Type
{
    int flag;           // bit of the type mask a request carries
    int eventId;        // the event the agent counts for it
    const char *source; // translation key of its display name
    const char *colour; // its segments in the per-day chart
};

// In flag order, the order in which the actions count.
const QList<Type> &byFlag();
// The display names in the order of the windows' event box (entries 1 to 6):
// Communication error, Over Load, Power Failure, Battery Weak, Over
// temperature, Battery Low.
QStringList windowOrder();
// The name of an event box entry: 0 is "all", 1 to 6 the types; an empty
// text for any other index.
QString nameOfEntry(int entry);
// The translated "all" name, which no stored record carries.
QString allName();
// The per-day chart's colour of a display name; an empty text for none.
QString colourOf(const QString &name);
// True when every bit of the type's flag is in the mask.
inline bool selects(int mask, const Type &type)
{
    return (mask & type.flag) == type.flag;
}

} // namespace EventChartTypes
