#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_EVENT_ACTION_LIST": one row per script (number and
// name); a record that does not match leaves no list at all.
class ConvertGetEventActionListRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetEventActionListRes(QObject *parent = nullptr);
};
