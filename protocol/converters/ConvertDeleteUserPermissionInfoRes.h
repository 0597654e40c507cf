#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "DELETE_USER_PERMISSION_INFO": the result only.
class ConvertDeleteUserPermissionInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertDeleteUserPermissionInfoRes(QObject *parent = nullptr);
};
