#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <vector>

class ReplyReader;

// How the values of one reading step become items: one field per item, in
// the order of the step's conversions. Each field takes one value, except
// where its kind says otherwise.
struct ReplyField
{
    enum Kind
    {
        Number,         // %n as a 64-bit integer
        Text,           // %s as a text (UTF-8)
        Skip,           // one value that is read but not stored
        MinuteDateTime, // five %n (year, month, day, hour, minute) as a local QDateTime;
                        // numbers that make no date-time give an invalid one
        CompactDate,    // %s "yyyyMMdd" as the text "yyyy-MM-dd"; anything else as ""
        TextList,       // `width` %s as one QStringList
        MinuteText,     // five %n (year, month, day, hour, minute) as the text
                        // "yyyy-MM-dd hh:mm", written out without a calendar check
        DashedDate,     // %s "yyyyMMdd" as the text "yyyy-MM-dd"; anything else as "--------"
        CommaList,      // %s split at every "," (empty parts kept) into a QStringList
        Time,           // %t as a 64-bit integer, ms since the epoch
        TimeText,       // %t as the local text "yyyy-MM-dd hh:mm:ss" (milliseconds dropped)
        Withheld,       // %s holding a stored credential: read, but stored as "" so
                        // that no reply passes it on
    };

    ReplyField(const char *name, Kind kind, int width = 1);

    const char *name;
    Kind kind;
    int width; // TextList only: how many texts
    // The item's key, made once: a page of records would otherwise make it
    // again for every record.
    QString key;

    int valueCount() const;
};

using ReplyFields = std::vector<ReplyField>;

// Writes the reader's values from index `first` on into items by fields and
// returns the index behind the last value taken.
int takeReplyFields(const ReplyReader &reader, const ReplyFields &fields, int first,
                    QMap<QString, QVariant> *items);

// One row of an item list: a CommandClass carrying the row's fields, wrapped
// as the console's lists hold it.
QVariant makeReplyRow(const QMap<QString, QVariant> &fields);
