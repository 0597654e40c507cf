#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_SCRIPT_LIST": one row per script dialogue file; no list
// when a record does not match.
class ConvertGetScriptListRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetScriptListRes(QObject *parent = nullptr);
};
