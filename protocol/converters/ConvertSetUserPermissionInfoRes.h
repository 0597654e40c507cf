#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_USER_PERMISSION_INFO": the result only.
class ConvertSetUserPermissionInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetUserPermissionInfoRes(QObject *parent = nullptr);
};
