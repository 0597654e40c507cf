#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_ADMIN_INFO": the result only.
class ConvertSetAdminInfoRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetAdminInfoRes(QObject *parent = nullptr);
};
