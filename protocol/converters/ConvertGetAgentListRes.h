#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_AGENT_LIST": per agent its name, type, host and
// port, then its UPS records; one row per UPS (or one row with empty UPS
// fields for an agent without UPS). The rows read before a record that does
// not match are kept.
class ConvertGetAgentListRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetAgentListRes(QObject *parent = nullptr);

    // Reads one agent record with its UPS records and appends its rows only
    // when the whole record matched. 0, or -1 when it does not match.
    int convertAgent(ReplyReader &reader, QList<QVariant> *rows) const;

protected:
    bool readRecord(ReplyReader &reader, QList<QVariant> *rows) const override;
};
