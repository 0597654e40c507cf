#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_SHUTDOWN_SCRIPT_INFO_LIST": the names of the scripts that
// run at shutdown, in their order (their numbers are not stored); no list when a
// record does not match.
class ConvertGetShutdownScriptInfoListRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetShutdownScriptInfoListRes(QObject *parent = nullptr);
};
