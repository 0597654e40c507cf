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
    };

    const char *name;
    Kind kind;
    int width = 1; // TextList only: how many texts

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
