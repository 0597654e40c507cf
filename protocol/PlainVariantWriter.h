#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QMap>
#include <QString>
#include <QVariant>

// Writes maps of plain values (int, 64-bit int and text variants) into a
// byte array exactly as QDataStream writes them, without a call into the
// stream for every key, type, flag and value: the rows of a long reply are
// such maps, hundreds to a page. Anything else is left to QDataStream.
class PlainVariantWriter
{
public:
    // Whether stream writes these values the way this writer does.
    static bool writesLike(const QDataStream &stream);
    // Whether every value of map is of a type this writer writes.
    static bool holdsOnlyPlain(const QMap<QString, QVariant> &map);

    // The map as QDataStream writes a QVariantMap; only for a map whose
    // values are all plain.
    static void appendMap(const QMap<QString, QVariant> &map, QByteArray *bytes);
};
