#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_NETWORKPORT": the agent port, the broadcast switch and the remote-access
// block.
class ConvertGetNetworkPortRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetNetworkPortRes(QObject *parent = nullptr);
};
