#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_UPS_STATUS_GRAPH_BORDER": the 22 borders of the top
// page's measurement graphs.
class ConvertGetUpsStatusGraphBorderRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUpsStatusGraphBorderRes(QObject *parent = nullptr);
};
