/*
 * Reads a header and then record after record, collecting the rows locally until the text ends or
 * a record fails. The result is set before the first record and stays when a later one fails. A
 * reply that ends after the header succeeds and stores an empty list.
 */
#include "ListReplyConverter.h"

#include "CommandClass.h"
#include "ReplyReader.h"

ListReplyConverter::ListReplyConverter(const std::string &replyName, const char *listItem,
                                       std::string recordFormat, ReplyFields rowFields,
                                       ListFailure failure, QObject *parent)
    : AbstractConvertCommand(parent), m_header("RES_" + replyName + "{%n}"), m_listItem(listItem),
      m_recordFormat(std::move(recordFormat)), m_rowFields(std::move(rowFields)), m_failure(failure)
{
}

bool ListReplyConverter::convert(std::string reply, CommandClass &command)
{
    ReplyReader reader(reply);
    if (!reader.read(m_header)) {
        if (marksUnreadableHeader())
            command.result = QVariant(int(-1));
        return false;
    }
    command.result = QVariant(qlonglong(reader.number(0)));
    QList<QVariant> rows;
    while (!reader.atEnd()) {
        if (!readRecord(reader, &rows)) {
            // If the third record fails, KeepRowsRead stores the first two rows, but convert still
            // returns false.
            if (m_failure == ListFailure::KeepRowsRead)
                command.listMap.insert(m_listItem, rows);
            return false;
        }
    }
    command.listMap.insert(m_listItem, rows);
    return true;
}

// An override that returns true must have moved the reader forward, or the loop in convert would
// not end.
bool ListReplyConverter::readRecord(ReplyReader &reader, QList<QVariant> *rows) const
{
    if (!reader.read(m_recordFormat))
        return false;
    QMap<QString, QVariant> fields;
    takeReplyFields(reader, m_rowFields, 0, &fields);
    rows->append(makeReplyRow(fields));
    return true;
}

bool ListReplyConverter::marksUnreadableHeader() const
{
    return false;
}
