/*
 * Sorts the codecs by letting a QMap order them on a key made of a rank digit and the upper-cased
 * name.
 */
#include "script/TextCodecOrder.h"

#include <QMap>
#include <QRegularExpression>
#include <QTextCodec>

QList<QTextCodec *> orderedTextCodecs()
{
    static const QRegularExpression iso(QStringLiteral("^ISO[- ]8859-([0-9]+).*$"));
    QMap<QString, QTextCodec *> byKey;
    for (const int mib : QTextCodec::availableMibs()) {
        QTextCodec *codec = QTextCodec::codecForMib(mib);
        if (!codec)
            continue;
        const QString key = QString::fromLatin1(codec->name()).toUpper();
        QChar rank = QLatin1Char('5');
        if (key.startsWith(QLatin1String("UTF-8"))) {
            rank = QLatin1Char('1');
        } else if (key.startsWith(QLatin1String("UTF-16"))) {
            rank = QLatin1Char('2');
        } else {
            const QRegularExpressionMatch part = iso.match(key);
            // The number of digits in the part decides the rank: "ISO-8859-2" gets 3 and
            // "ISO-8859-15" gets 4. By name alone, part 15 would come before part 2.
            if (part.hasMatch())
                rank = part.captured(1).size() == 1 ? QLatin1Char('3') : QLatin1Char('4');
        }
        // Inserting an existing key replaces its codec, which keeps each name single.
        byKey.insert(rank + key, codec);
    }
    return byKey.values();
}

QStringList orderedTextCodecNames()
{
    QStringList names;
    for (QTextCodec *codec : orderedTextCodecs())
        names << QString::fromLatin1(codec->name().constData());
    return names;
}
