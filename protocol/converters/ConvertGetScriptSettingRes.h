#pragma once

#include "GroupReplyConverter.h"

// Reads the reply to "GET_SCRIPT_SETTING": one script's settings. The four
// credential fields (user names and passwords, encrypted as stored) must be
// present but are passed on as "": a console never receives stored credentials,
// and saving the script with them empty keeps the stored ones. The priority in
// the last field is not stored.
class ConvertGetScriptSettingRes : public GroupReplyConverter
{
    Q_OBJECT
public:
    explicit ConvertGetScriptSettingRes(QObject *parent = nullptr);
};
