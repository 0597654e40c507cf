#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_EVENT_ACTION": the script's list of registered events.
// A refusal (no script of that number) carries no list: it reads as the
// refusal with no events, not as an unreadable reply.
class ConvertGetEventActionRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetEventActionRes(QObject *parent = nullptr);

protected:
    bool endsAtResult(qint64 result, QMap<QString, QVariant> *items) const override;
};
