#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_SEARCH_EVENTLOG": one page of the search, one row
// per event (local time to the second, event id, detail text). The rows read
// before a record that does not match are kept; an unreadable header marks
// the result -1.
class ConvertGetSearchEventLogRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetSearchEventLogRes(QObject *parent = nullptr);

    // Reads one record at the reader's position and appends its row: 0, or
    // -1 (nothing appended, position unchanged) when it does not match.
    int convertEventLog(ReplyReader &reader, QList<QVariant> *list) const;

protected:
    bool readRecord(ReplyReader &reader, QList<QVariant> *rows) const override;
    bool marksUnreadableHeader() const override;
};
