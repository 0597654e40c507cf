/*
 * Keeps the event types in one table and derives the box order, names and colours from it. The
 * other functions search byFlag() rather than hold their own copies, so a type is changed there;
 * windowOrder() also needs its flag. Names are translated at each call, so a name passed to
 * colourOf() must be in the current language to match.
 */
#include "logchart/EventChartTypes.h"

#include <QCoreApplication>

namespace EventChartTypes {

namespace {
// Must equal the context in the QT_TRANSLATE_NOOP calls, or translate() finds no translation for
// these names.
const char *const TYPES_CONTEXT = "EventChartTypes";
const char *const ALL_TYPES = QT_TRANSLATE_NOOP("EventChartTypes", "すべて");

QString typeName(const char *source)
{
    return QCoreApplication::translate(TYPES_CONTEXT, source);
}
} // namespace

const QList<Type> &byFlag()
{
    static const QList<Type> types{
        {1, 3015, QT_TRANSLATE_NOOP("EventChartTypes", "オーバーロード"), "skyblue"},
        {2, 2010, QT_TRANSLATE_NOOP("EventChartTypes", "コミュニケーションエラー"), "navy"},
        {4, 3001, QT_TRANSLATE_NOOP("EventChartTypes", "バッテリロー"), "darkred"},
        {8, 3022, QT_TRANSLATE_NOOP("EventChartTypes", "バッテリ劣化"), "orangered"},
        {16, 2001, QT_TRANSLATE_NOOP("EventChartTypes", "入力電源異常"), "gold"},
        {32, 3019, QT_TRANSLATE_NOOP("EventChartTypes", "温度超過"), "green"},
    };
    return types;
}

QStringList windowOrder()
{
    // Flags of the event box entries 1 to 6.
    static const int flags[] = {2, 1, 16, 8, 32, 4};
    QStringList names;
    for (int flag : flags) {
        for (const Type &type : byFlag()) {
            if (type.flag == flag)
                names << typeName(type.source);
        }
    }
    return names;
}

QString nameOfEntry(int entry)
{
    if (entry == 0)
        return allName();
    return windowOrder().value(entry - 1);
}

QString allName()
{
    return typeName(ALL_TYPES);
}

QString colourOf(const QString &name)
{
    for (const Type &type : byFlag()) {
        if (typeName(type.source) == name)
            return QString::fromLatin1(type.colour);
    }
    return QString();
}

} // namespace EventChartTypes
