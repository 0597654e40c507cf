#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_SCRIPT_INFO_LIST": one row per script (number, name,
// use at shutdown, host, protocol); no list when a record does not match.
class ConvertGetScriptInfoListRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetScriptInfoListRes(QObject *parent = nullptr);
};
