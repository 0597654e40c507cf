#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_COMSEARCH_TYPE": the result only.
class ConvertSetComSearchTypeRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetComSearchTypeRes(QObject *parent = nullptr);
};
