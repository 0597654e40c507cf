#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_AVAILABLE_PORT": one row per serial port device the agent
// can open; no list when a record does not match.
class ConvertGetAvailablePortRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetAvailablePortRes(QObject *parent = nullptr);
};
