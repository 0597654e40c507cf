#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_USER_PERMISSION_INFO": one account: user name, password text, modifiable
// flag, access level and its 21 custom rights.
class ConvertGetUserPermissionInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUserPermissionInfoRes(QObject *parent = nullptr);
};
