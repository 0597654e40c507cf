#pragma once

#include "AgentUPSRecord.h"
#include "MessageGrammar.h"

#include <QByteArray>

// The text form of one UPS record: ("model",state,battery,"port",communication).
class AgentUPSRecordConverter
{
public:
    QString toString(const AgentUPSRecord &record) const;
    QByteArray toText(const AgentUPSRecord &record) const;
    // A text that is not a UPS record gives a default record.
    AgentUPSRecord toRecord(const QString &text) const;
    AgentUPSRecord toRecord(const QByteArray &utf8) const;

    // Fills the AgentUPSRecord given as context from the five values.
    static int processParsed(message_header *header, parameter *values, void *context);
};
