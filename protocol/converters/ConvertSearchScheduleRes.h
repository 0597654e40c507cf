#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "SEARCH_SCHEDULE": one row per scheduled run in the
// period; a record that does not match leaves no list at all.
class ConvertSearchScheduleRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSearchScheduleRes(QObject *parent = nullptr);
};
