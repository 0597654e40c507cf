#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_USER_PERMISSION_LOG": the user access log, one row
// per entry (its time in ms since the epoch, its kind, its subject as the log
// holds it). The rows read before an entry that does not match are kept.
class ConvertGetUserPermissionLogRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUserPermissionLogRes(QObject *parent = nullptr);

    // Reads entries from the reader's position to the end of the text,
    // appending one row each: 0 at the end, -1 at the first entry that does
    // not match (the rows before it stay appended).
    int convertLog(ReplyReader &reader, QList<QVariant> *list) const;

protected:
    bool readRecord(ReplyReader &reader, QList<QVariant> *rows) const override;
};
