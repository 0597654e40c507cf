#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_SCHEDULE_LIST": one row per stored schedule; a
// record that does not match leaves no list at all.
class ConvertGetScheduleListRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetScheduleListRes(QObject *parent = nullptr);
};
