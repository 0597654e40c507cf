/*
 * Answers for event ids from one sorted table. The text and the group lookups both go through
 * findEvent, so an id without a row gets an empty pattern and group 0 alike. The table holds no
 * texts: these are translated anew at each call, and a string already returned keeps its language
 * when the translators change.
 */
#include "EventMessages.h"

#include <QObject>

#include <algorithm>
#include <iterator>

namespace {

struct EventEntry
{
    int id;
    int group;
};

// Every defined event id with its group, ascending by id.
constexpr EventEntry kEvents[] = {
    {1001, 1}, {1002, 1}, {1003, 1}, {1004, 1}, {1005, 4}, {1006, 4}, {1007, 1}, {1008, 2},
    {1009, 2}, {1010, 2}, {1011, 2}, {1012, 2}, {1013, 1}, {1014, 2}, {1015, 2}, {1016, 2},
    {1017, 2}, {1018, 2}, {1019, 2}, {1020, 2}, {1021, 2}, {1022, 2}, {1023, 1}, {1024, 2},
    {1025, 2}, {1026, 3}, {1027, 3}, {1028, 3}, {1029, 3}, {1030, 3}, {1031, 3}, {1032, 3},
    {1033, 3}, {1034, 3}, {1035, 2}, {1036, 2}, {1037, 1}, {1038, 2}, {1039, 2}, {1040, 1},
    {1041, 1}, {1042, 1}, {1043, 1}, {1044, 1}, {1045, 1}, {1046, 4}, {1047, 4}, {1048, 2},
    {1049, 2}, {1053, 4}, {1054, 4}, {1055, 4}, {1056, 4}, {1057, 5}, {1058, 4}, {1059, 1},
    {1060, 2}, {1061, 2}, {1062, 2}, {1063, 2}, {1064, 2}, {1065, 2}, {1066, 2}, {1067, 2},
    {1068, 2}, {1069, 2}, {1070, 2}, {1071, 2}, {1072, 1}, {1073, 4}, {1074, 4}, {1075, 4},
    {1076, 4}, {1077, 4}, {1078, 4}, {1079, 4}, {1080, 4}, {1081, 4}, {1082, 4}, {1083, 4},
    {1084, 4}, {1085, 4}, {1086, 4}, {1087, 4}, {1088, 1}, {1089, 1}, {1090, 1}, {1091, 1},
    {1092, 1}, {1093, 1}, {1094, 2}, {1095, 2}, {1096, 2}, {1097, 2}, {1098, 2}, {1099, 2},
    {1100, 2}, {1101, 1}, {1102, 2}, {1103, 2}, {1104, 1}, {1105, 2}, {1106, 2}, {1107, 1},
    {1108, 2}, {1109, 2}, {1110, 2}, {1111, 2}, {1112, 2}, {1113, 2}, {1114, 2}, {1115, 2},
    {1116, 2}, {1117, 2}, {1118, 1}, {1119, 1}, {1120, 2}, {1121, 2}, {1122, 4}, {1123, 4},
    {1124, 3}, {1125, 3}, {1126, 3}, {1127, 1}, {1128, 1}, {2001, 1}, {2002, 3}, {2003, 3},
    {2004, 3}, {2005, 1}, {2006, 4}, {2007, 4}, {2008, 4}, {2009, 4}, {2010, 4}, {2011, 3},
    {2012, 3}, {3001, 4}, {3002, 1}, {3003, 3}, {3004, 3}, {3005, 3}, {3006, 1}, {3007, 1},
    {3009, 1}, {3010, 4}, {3011, 4}, {3012, 4}, {3013, 4}, {3014, 4}, {3015, 4}, {3016, 4},
    {3017, 4}, {3018, 4}, {3019, 4}, {3020, 4}, {3021, 4}, {3022, 4}, {3023, 4}, {3024, 4},
    {3025, 3}, {3026, 4}, {3027, 4}, {3028, 4},
};

// Adding an event means raising this count too. It does not notice a row out of order or a
// repeated id, and the search below depends on ascending order.
static_assert(std::size(kEvents) == 164, "every event id has one row");

const EventEntry *findEvent(int id)
{
    // Finds the first row whose id is not below the one wanted. For 1050, which has no row, that
    // is the row of 1053, so the ids must still be compared; for a number above 3028 it is the
    // end, which must not be dereferenced.
    const auto it = std::lower_bound(std::begin(kEvents), std::end(kEvents), id,
                                     [](const EventEntry &e, int v) { return e.id < v; });
    return it != std::end(kEvents) && it->id == id ? it : nullptr;
}

} // namespace

QString getMessagePattern(int id)
{
    if (!findEvent(id))
        return QString();
    // The key is put together at run time, 1005 giving "EVT_MSG_1005", so lupdate cannot collect
    // these keys from the source.
    const QByteArray key = "EVT_MSG_" + QByteArray::number(id);
    // The marker is added after translation, so it is there even when the key itself comes back. A
    // catalogue text with a "%1" of its own would receive the detail in both places.
    return QObject::tr(key.constData()) + QLatin1String("%1");
}

QString getMasterSlave(bool master)
{
    return master ? QObject::tr("EVT_MASTER") : QObject::tr("EVT_SLAVE");
}

QString getRestart()
{
    return QObject::tr("EVT_RESTART");
}

int getMessagePatternID(int id)
{
    const EventEntry *event = findEvent(id);
    // No row uses group 0, so it can only mean an unknown id.
    return event ? event->group : 0;
}
