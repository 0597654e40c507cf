#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "AUTO_SEARCH_PORT": the result only.
class ConvertAutoSearchComportRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertAutoSearchComportRes(QObject *parent = nullptr);
};
