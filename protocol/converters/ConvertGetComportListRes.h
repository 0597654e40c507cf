#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_COMPORT_LIST": one row per UPS found (identification,
// port, model); no list when a record does not match.
class ConvertGetComportListRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetComportListRes(QObject *parent = nullptr);
};
