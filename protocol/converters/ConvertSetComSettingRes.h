#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "SET_COM_SETTING": the result only.
class ConvertSetComSettingRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertSetComSettingRes(QObject *parent = nullptr);
};
