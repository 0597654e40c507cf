#pragma once

#include "AbstractConvertCommand.h"

#include <QList>
#include <QVariant>

class ReplyReader;

// Reads the reply to "GET_SEARCH_DATALOG": one page of data-log records, one
// row per record (local time to the second and the nine measured values; the
// UPS identification is not stored). A page of more than 720 records is
// thinned to 720 spread evenly over it, from its first record on; the records
// left out are not read at all. Records are told apart by their "{", so text
// between records is ignored. The rows converted before a record that does
// not match are kept; an unreadable header marks the result -1.
class ConvertGetSearchDataLogRes : public AbstractConvertCommand
{
    Q_OBJECT
public:
    static constexpr int MAX_PAGE_RECORDS = 720;

    explicit ConvertGetSearchDataLogRes(QObject *parent = nullptr);

    bool convert(std::string reply, CommandClass &command) override;

    // Reads one record at the reader's position and appends its row: 0, or
    // -1 (nothing appended) when it does not match.
    int converDatalog(ReplyReader &reader, QList<QVariant> *list) const;
};
