#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SEARCH_AGENT": the found agent's name, type, host and
// port; a negative result (no agent found) ends the reply.
class ConvertSearchAgentRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSearchAgentRes(QObject *parent = nullptr);

protected:
    bool endsAtResult(qint64 result, QMap<QString, QVariant> *items) const override;
};
