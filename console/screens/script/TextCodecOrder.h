#pragma once

#include <QList>
#include <QStringList>

class QTextCodec;

// The character sets a script may use, in the order the script editor offers
// them: UTF-8, UTF-16, ISO 8859 parts 1-9, parts 10 and up, then the rest,
// each group by upper-cased name, each name once.
QList<QTextCodec *> orderedTextCodecs();
QStringList orderedTextCodecNames();
