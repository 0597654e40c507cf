#pragma once

#include "AgentRecord.h"
#include "MessageGrammar.h"

#include <QByteArray>

// The text forms in which agent records and agent lists travel between
// agents. Each nesting level is one quoted string of the level below.
class AgentRecordConverter
{
public:
    QString toString(const AgentRecord &record) const;
    QString toString(const QList<AgentRecord> &records) const;
    QByteArray toText(const AgentRecord &record) const;
    QByteArray toText(const QList<AgentRecord> &records) const;

    // *ok (when given) is false when the text is not an agent record; the
    // result is then a default record.
    AgentRecord toRecord(const QString &text, bool *ok = nullptr) const;
    AgentRecord toRecord(const QByteArray &utf8, bool *ok = nullptr) const;
    // *ok is false when the text is not a well-formed list; the records read
    // before the bad element are kept.
    QList<AgentRecord> toRecordList(const QString &text, bool *ok = nullptr) const;
    QList<AgentRecord> toRecordList(const QByteArray &utf8, bool *ok = nullptr) const;

    // Fills the AgentRecord given as context and walks its UPS list.
    static int processAgent(message_header *header, parameter *values, void *context);
    // Appends the UPS record of one UPS list element to the AgentRecord context.
    static int processUpsRecord(message_header *header, parameter *values, void *context);
};
