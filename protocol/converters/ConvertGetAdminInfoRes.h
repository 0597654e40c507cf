#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_ADMIN_INFO": administrator, location and telephone
// number; an unreadable reply marks the result -1.
class ConvertGetAdminInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetAdminInfoRes(QObject *parent = nullptr);
};
