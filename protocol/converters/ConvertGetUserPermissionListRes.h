#pragma once

#include "ListReplyConverter.h"

// Reads the reply to "GET_USER_PERMISSION_LIST": one row per account (list
// number, user name, access level, modifiable flag). The rows read before a
// record that does not match are kept.
class ConvertGetUserPermissionListRes : public ListReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetUserPermissionListRes(QObject *parent = nullptr);
};
