#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_UPS_LIST": one row per UPS (id, port, model, UPS
// and battery state codes); a record that does not match leaves no list and
// makes the reply unreadable.
class ConvertGetUpsListRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUpsListRes(QObject *parent = nullptr);
};
