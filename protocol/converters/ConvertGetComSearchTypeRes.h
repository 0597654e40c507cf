#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_COMSEARCH_TYPE": the kind of port search.
class ConvertGetComSearchTypeRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetComSearchTypeRes(QObject *parent = nullptr);
};
