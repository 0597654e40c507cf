#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_HEADLINE_EVENTLOG": the newest events (local time to the
// second, event id, detail text); no list when a record does not match.
class ConvertGetHeadlineEventLogRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetHeadlineEventLogRes(QObject *parent = nullptr);
};
