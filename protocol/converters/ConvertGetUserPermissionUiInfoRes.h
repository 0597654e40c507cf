#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_USER_PERMISSION_UI_INFO": the logged-on account's level,
// the screens it may use (split at ",") and its account type.
class ConvertGetUserPermissionUiInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUserPermissionUiInfoRes(QObject *parent = nullptr);
};
